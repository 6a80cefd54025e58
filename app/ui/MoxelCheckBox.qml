pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Moxel

// A check box in the app's colours, its label plain text; `punto`, when set, puts a
// coloured dot before the label (a calendar's colour).
CheckBox {
    id: caja
    property color punto: "transparent"

    activeFocusOnTab: true
    spacing: 8
    font.family: MoxelTheme.body
    font.pixelSize: 13
    Accessible.name: text
    indicator: Rectangle {
        x: caja.leftPadding
        y: (caja.height - height) / 2
        implicitWidth: 18
        implicitHeight: 18
        radius: 5
        color: caja.checked ? MoxelTheme.primary : MoxelTheme.field
        border.width: caja.visualFocus ? 2 : 1
        border.color: caja.visualFocus ? MoxelTheme.text : caja.checked ? MoxelTheme.primary : MoxelTheme.textFaint
        Icono {
            anchors.centerIn: parent
            visible: caja.checked
            nombre: "check"
            tamano: 14
            color: MoxelTheme.textoSobreOro
        }
    }
    contentItem: Row {
        leftPadding: caja.indicator.width + caja.spacing
        spacing: 6
        Rectangle {
            visible: caja.punto.a > 0
            width: 8
            height: 8
            radius: 4
            color: caja.punto
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: caja.text
            textFormat: Text.PlainText
            font: caja.font
            color: caja.enabled ? MoxelTheme.text : MoxelTheme.textFaint
        }
    }
}
