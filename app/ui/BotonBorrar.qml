pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Moxel

// A destructive action: red, with the trash icon. Outlined where it offers the action
// ("Borrar" in an editor), filled (`relleno`) where it confirms it.
Button {
    id: boton
    property bool relleno: false
    property string icono: "delete"

    implicitHeight: 44
    leftPadding: 14
    rightPadding: 18
    font.family: MoxelTheme.display
    font.weight: Font.DemiBold
    font.pixelSize: 14
    activeFocusOnTab: true
    Accessible.name: text
    contentItem: Row {
        spacing: 6
        opacity: boton.enabled ? 1 : 0.4
        Icono {
            anchors.verticalCenter: parent.verticalCenter
            nombre: boton.icono
            tamano: 18
            color: boton.relleno ? MoxelTheme.text : MoxelTheme.error
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: boton.text
            textFormat: Text.PlainText
            font: boton.font
            color: boton.relleno ? MoxelTheme.text : MoxelTheme.error
        }
    }
    background: Rectangle {
        radius: 12
        color: boton.relleno ? (boton.down ? Qt.darker(MoxelTheme.error, 1.15) : MoxelTheme.error)
             : boton.down ? "#33EF5350" : boton.hovered && boton.enabled ? "#1AEF5350" : "transparent"
        border.width: boton.visualFocus ? 2 : 1
        border.color: boton.visualFocus ? MoxelTheme.text : MoxelTheme.error
    }
}
