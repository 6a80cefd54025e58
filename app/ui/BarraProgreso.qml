pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Moxel

// A determinate progress bar in the theme's colours; the Basic style's light track
// reads as an empty bar on the dark screens.
ProgressBar {
    id: barra
    implicitHeight: 6
    background: Rectangle {
        implicitHeight: 6
        radius: 3
        color: MoxelTheme.field
    }
    contentItem: Item {
        implicitHeight: 6
        Rectangle {
            width: barra.visualPosition * parent.width
            height: parent.height
            radius: 3
            color: MoxelTheme.primary
        }
    }
}
