pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// The top of a floating panel: its icon, title, a line below, and the close button.
RowLayout {
    id: cabecera
    property string icono: ""
    property string titulo: ""
    property string subtitulo: ""
    property color tinte: MoxelTheme.primary
    signal cerrar()

    spacing: 14
    SoftIcon {
        size: 44
        tint: cabecera.tinte
        Icono { anchors.centerIn: parent; nombre: cabecera.icono; tamano: 24; color: cabecera.tinte }
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Text {
            textFormat: Text.PlainText
            objectName: "tituloPanel"
            Layout.fillWidth: true
            elide: Text.ElideRight
            text: cabecera.titulo
            color: MoxelTheme.text
            font.family: MoxelTheme.display
            font.pixelSize: 19
            font.weight: Font.DemiBold
        }
        Text {
            textFormat: Text.PlainText
            objectName: "subtituloPanel"
            visible: text !== ""
            Layout.fillWidth: true
            elide: Text.ElideRight
            text: cabecera.subtitulo
            color: MoxelTheme.textSecondary
            font.family: MoxelTheme.body
            font.pixelSize: 13
        }
    }
    ToolButton {
        id: cerrarBoton
        objectName: "cerrarPanel"
        Layout.alignment: Qt.AlignTop
        implicitWidth: 36
        implicitHeight: 36
        Accessible.name: "Cerrar"
        onClicked: cabecera.cerrar()
        contentItem: Icono { nombre: "close"; tamano: 20; color: cerrarBoton.hovered ? MoxelTheme.text : MoxelTheme.textSecondary; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
        background: Rectangle {
            radius: 18
            color: cerrarBoton.hovered ? "#1FFFFFFF" : "transparent"
            AnilloFoco { radio: 18; visible: cerrarBoton.visualFocus }
        }
    }
}
