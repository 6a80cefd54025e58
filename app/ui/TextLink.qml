pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Moxel

// A secondary action shown as text.
Button {
    id: enlace
    flat: true
    font.family: MoxelTheme.body
    font.pixelSize: 14
    Accessible.name: text
    // Enter activates a focused button as Space does.
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    contentItem: Text {
        textFormat: Text.PlainText
        text: enlace.text
        font: enlace.font
        color: enlace.enabled ? (enlace.hovered ? MoxelTheme.primary : MoxelTheme.textSecondary) : MoxelTheme.textFaint
        horizontalAlignment: Text.AlignHCenter
    }
    background: Item { AnilloFoco { radio: 6; visible: enlace.visualFocus } }
}
