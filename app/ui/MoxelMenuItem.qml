pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Moxel

// One entry of a MoxelMenu, its text plain; `peligro` draws it red, for entries that
// delete.
MenuItem {
    id: item
    property bool peligro: false

    implicitHeight: 40
    font.family: MoxelTheme.body
    font.pixelSize: 14
    Accessible.name: text
    contentItem: Text {
        leftPadding: 8
        text: item.text
        textFormat: Text.PlainText
        font: item.font
        color: item.peligro ? MoxelTheme.error : item.enabled ? MoxelTheme.text : MoxelTheme.textFaint
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    background: Rectangle {
        radius: 8
        color: item.highlighted || item.visualFocus ? "#14FFFFFF" : "transparent"
    }
}
