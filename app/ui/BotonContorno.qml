pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Moxel

// A secondary button beside a GoldButton: gold outline, optional leading icon.
Button {
    id: boton
    property string icono: ""

    implicitHeight: 44
    leftPadding: 16
    rightPadding: 18
    font.family: MoxelTheme.display
    font.weight: Font.DemiBold
    font.pixelSize: 14
    Accessible.name: text
    // Enter activates a focused button as Space does.
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Row {
        spacing: 8
        opacity: boton.enabled ? 1 : 0.4
        Icono {
            visible: boton.icono !== ""
            anchors.verticalCenter: parent.verticalCenter
            nombre: boton.icono
            tamano: 18
            color: MoxelTheme.primary
        }
        Text {
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
            text: boton.text
            font: boton.font
            color: MoxelTheme.text
        }
    }
    background: Rectangle {
        radius: 12
        color: boton.down ? "#26C6A15B" : boton.hovered && boton.enabled ? "#14C6A15B" : "transparent"
        border.width: 1
        border.color: boton.enabled ? MoxelTheme.primary : MoxelTheme.cardBorder
        AnilloFoco { visible: boton.visualFocus }
    }
}
