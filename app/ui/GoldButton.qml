pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Moxel

// The primary gold button; while `cargando` it shows a spinner and ignores presses.
Button {
    id: boton
    property bool cargando: false
    property string icono: ""

    enabled: !cargando
    implicitHeight: 48
    font.family: MoxelTheme.display
    font.weight: Font.DemiBold
    font.pixelSize: 15
    Accessible.name: text
    // Enter activates a focused button as Space does.
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Item {
        implicitWidth: etiqueta.implicitWidth
        implicitHeight: etiqueta.implicitHeight
        Text {
            id: etiqueta
            anchors.centerIn: parent
            visible: !boton.cargando
            text: boton.text
            font: boton.font
            color: MoxelTheme.textoSobreOro
        }
        BusyIndicator {
            anchors.centerIn: parent
            visible: boton.cargando
            running: boton.cargando
            width: 28
            height: 28
        }
    }
    background: Rectangle {
        radius: 12
        color: boton.down ? Qt.darker(MoxelTheme.primary, 1.15)
             : boton.hovered ? Qt.lighter(MoxelTheme.primary, 1.08) : MoxelTheme.primary
        opacity: boton.enabled || boton.cargando ? 1 : 0.45
        AnilloFoco { visible: boton.visualFocus }
    }
}
