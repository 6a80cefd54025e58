pragma ComponentBehavior: Bound
import QtQuick

// Stands in for a part of a screen that could not be built.
Rectangle {
    property string error: ""
    color: "#080706"
    Text {
        textFormat: Text.PlainText
        anchors.centerIn: parent
        width: parent.width * 0.8
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: "white"
        text: "Moxel tuvo un problema al iniciar.\n\n" + parent.error
    }
}
