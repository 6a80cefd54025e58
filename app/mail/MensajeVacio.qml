pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// A card's message when it has nothing to list, with a hint below.
ColumnLayout {
    id: mensaje
    property string texto: ""
    property string pista: ""
    Layout.fillWidth: true
    Layout.topMargin: 8
    spacing: 4
    Text { textFormat: Text.PlainText; Layout.fillWidth: true; text: mensaje.texto; wrapMode: Text.Wrap; color: MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 14 }
    Text { textFormat: Text.PlainText; Layout.fillWidth: true; text: mensaje.pista; wrapMode: Text.Wrap; color: MoxelTheme.textFaint; font.family: MoxelTheme.body; font.pixelSize: 13 }
}
