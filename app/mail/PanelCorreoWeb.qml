pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// The "correo_web" settings content, for the integrations store to place.
ColumnLayout {
    id: panel
    property alias correo: modelo.correo
    spacing: 12
    PanelCorreoWebModel { id: modelo }
    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: "Cuando le pides a Moxel \"escribe un correo a...\", prepara el texto y lo abre en tu cliente web favorito listo para enviar."
        wrapMode: Text.Wrap
        color: MoxelTheme.textSecondary
        font.family: MoxelTheme.body
        font.pixelSize: 14
    }
    Text { textFormat: Text.PlainText; text: "Proveedor preferido:"; color: MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 14 }
    ListaDesplegable {
        Layout.fillWidth: true
        model: modelo.opciones
        currentIndex: modelo.elegido
        onActivated: (i) => modelo.elegido = i
    }
    Text { textFormat: Text.PlainText; Layout.fillWidth: true; text: modelo.nota; wrapMode: Text.Wrap; color: MoxelTheme.textFaint; font.family: MoxelTheme.body; font.pixelSize: 12 }
}
