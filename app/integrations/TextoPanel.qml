pragma ComponentBehavior: Bound
import QtQuick
import Moxel

// Body text of a settings panel.
Text {
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    color: MoxelTheme.textSecondary
    font.family: MoxelTheme.body
    font.pixelSize: 14
}
