pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// The workspace integration's settings content, for the integrations store to place.
ColumnLayout {
    id: panel
    objectName: "panelWorkspace"
    property alias workspace: modelo.workspace
    spacing: 14

    PanelWorkspaceModel { id: modelo }

    Repeater {
        model: modelo.textos
        delegate: Text {
            required property string modelData
            Layout.fillWidth: true
            text: modelData
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: MoxelTheme.textSecondary
            font.family: MoxelTheme.body
            font.pixelSize: 14
        }
    }
    Rectangle {
        visible: modelo.hayServicio
        Layout.fillWidth: true
        implicitHeight: caja.implicitHeight + 24
        radius: 12
        color: MoxelTheme.field
        ColumnLayout {
            id: caja
            anchors.fill: parent
            anchors.margins: 12
            Text { Layout.fillWidth: true; text: modelo.ruta; textFormat: Text.PlainText; elide: Text.ElideMiddle; color: MoxelTheme.text; font.family: "monospace"; font.pixelSize: 13 }
            Text { textFormat: Text.PlainText; text: modelo.cuantos; color: MoxelTheme.textFaint; font.family: MoxelTheme.body; font.pixelSize: 12 }
        }
    }
    RowLayout {
        visible: modelo.hayServicio
        spacing: 10
        BotonContorno { text: modelo.textoAbrir; icono: "folder_open"; enabled: modelo.botones; onClicked: modelo.abrir() }
        BotonContorno { text: "Anclar a barra lateral"; icono: "push_pin"; enabled: modelo.botones; onClicked: modelo.anclar() }
    }
}
