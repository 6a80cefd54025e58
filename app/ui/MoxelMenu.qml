pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Moxel

// A pop-up menu in the app's colours; its entries are MoxelMenuItem.
Menu {
    id: menu
    padding: 4
    // Back to whatever had the focus when it opened.
    DevuelveFoco { popup: menu }
    background: Rectangle {
        implicitWidth: 200
        color: MoxelTheme.card
        radius: 10
        border.color: MoxelTheme.cardBorder
    }
}
