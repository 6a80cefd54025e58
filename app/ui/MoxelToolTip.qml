pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Moxel

// A tooltip in the app's colours, its text plain (titles and addresses come from the
// service). Used as a child: `MoxelToolTip { visible: boton.hovered; text: "…" }`.
ToolTip {
    id: ayuda
    delay: 400
    padding: 8
    contentItem: Text {
        text: ayuda.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: MoxelTheme.text
        font.family: MoxelTheme.body
        font.pixelSize: 12
    }
    background: Rectangle { color: MoxelTheme.field; radius: 6; border.color: MoxelTheme.cardBorder }
}
