pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// The shut-down warning over whatever the window shows.
Rectangle {
    id: capa
    required property AvisoApagado aviso
    objectName: "avisoApagado"
    visible: aviso.visible
    color: "#B3000000"
    z: 100

    MouseArea { anchors.fill: parent } // keeps clicks off the screen below

    MoxelCard {
        anchors.centerIn: parent
        width: Math.min(420, capa.width - 48)
        padding: 28
        borderColor: MoxelTheme.warning
        ColumnLayout {
            width: parent.width
            spacing: 14
            RowLayout {
                spacing: 10
                Icono { nombre: "warning"; tamano: 26; color: MoxelTheme.warning }
                Text { textFormat: Text.PlainText; text: "Moxel"; color: MoxelTheme.text; font.family: MoxelTheme.display; font.pixelSize: 20; font.weight: Font.DemiBold }
            }
            Text { textFormat: Text.PlainText; Layout.fillWidth: true; wrapMode: Text.Wrap; text: capa.aviso.texto; color: MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 16 }
            Text { textFormat: Text.PlainText; text: "Se hará en " + capa.aviso.segundos + " s si no respondes."; color: MoxelTheme.textSecondary; font.family: MoxelTheme.body; font.pixelSize: 13 }
            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 6
                spacing: 12
                TextLink { text: "Cancelar"; onClicked: capa.aviso.cancelar() }
                Item { Layout.fillWidth: true }
                GoldButton { text: "Aceptar"; Layout.preferredWidth: 140; onClicked: capa.aviso.aceptar() }
            }
        }
    }
}
