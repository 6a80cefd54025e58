pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// A showcase pack, not yet available: its picture, three features and "Ver pack".
Rectangle {
    id: pack
    property string titulo: ""
    property string descripcion: ""
    property url imagen
    property string insignia: ""
    property var iconos: []

    implicitHeight: 250
    radius: MoxelTheme.radius
    color: MoxelTheme.card
    border.color: MoxelTheme.cardBorder
    clip: true

    Image {
        id: foto
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        height: 120
        source: pack.imagen
        fillMode: Image.PreserveAspectCrop
    }
    Rectangle {
        visible: pack.insignia !== ""
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 12
        radius: 12
        color: MoxelTheme.error
        implicitHeight: 24
        implicitWidth: insigniaTexto.implicitWidth + 20
        Text { id: insigniaTexto; textFormat: Text.PlainText; anchors.centerIn: parent; text: "★ " + pack.insignia; color: "white"; font.family: MoxelTheme.body; font.pixelSize: 12; font.weight: Font.DemiBold }
    }
    ColumnLayout {
        anchors.top: foto.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        spacing: 6
        Text { textFormat: Text.PlainText; text: pack.titulo; color: MoxelTheme.text; font.family: MoxelTheme.display; font.pixelSize: 18; font.weight: Font.DemiBold }
        Text { textFormat: Text.PlainText; Layout.fillWidth: true; text: pack.descripcion; color: MoxelTheme.textSecondary; font.family: MoxelTheme.body; font.pixelSize: 13; wrapMode: Text.Wrap; maximumLineCount: 2; elide: Text.ElideRight }
        Item { Layout.fillHeight: true }
        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            Repeater {
                model: pack.iconos
                delegate: Icono { required property string modelData; nombre: modelData; tamano: 18; color: MoxelTheme.textSecondary }
            }
            Item { Layout.fillWidth: true }
            Text { textFormat: Text.PlainText; text: "Próximamente"; color: MoxelTheme.primary; font.family: MoxelTheme.body; font.pixelSize: 12; font.weight: Font.DemiBold }
            Pill { label: "Ver pack"; tint: MoxelTheme.text }
        }
    }
}
