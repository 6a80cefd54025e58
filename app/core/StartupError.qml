pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Window

// Shown instead of the application when start-up failed. It offers no action.
Window {
    id: ventana
    required property string error
    required property string traza
    title: "Moxel Workspace"
    width: 1280
    height: 720
    visible: true
    color: "#1A1A2E"

    ScrollView {
        anchors.fill: parent
        anchors.margins: 32
        Column {
            width: parent.width
            spacing: 16
            Text { textFormat: Text.PlainText; text: "Error de arranque"; color: "#EF5350"; font.pixelSize: 28; font.bold: true }
            Text { textFormat: Text.PlainText; width: parent.width; text: ventana.error; color: "white"; font.pixelSize: 16; wrapMode: Text.WrapAnywhere }
            Text { textFormat: Text.PlainText; width: parent.width; text: ventana.traza; color: "#99FFFFFF"; font.pixelSize: 12; font.family: "monospace"; wrapMode: Text.WrapAnywhere }
        }
    }
}
