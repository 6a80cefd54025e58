pragma ComponentBehavior: Bound
import QtQuick
import Moxel

// A choice among a few: gold when chosen.
Rectangle {
    id: chip
    property string texto: ""
    property bool elegido: false
    signal pulsado()

    implicitHeight: 34
    implicitWidth: etiqueta.implicitWidth + 28
    radius: height / 2
    color: elegido ? MoxelTheme.primary : MoxelTheme.field
    border.width: 1
    border.color: elegido ? MoxelTheme.primary : "#26FFFFFF"
    Accessible.role: Accessible.RadioButton
    Accessible.name: texto
    Accessible.checked: elegido
    Accessible.checkable: true
    activeFocusOnTab: true
    Keys.onReturnPressed: chip.pulsado()
    Keys.onEnterPressed: chip.pulsado()
    Keys.onSpacePressed: chip.pulsado()
    Accessible.onPressAction: chip.pulsado()
    AnilloFoco { radio: chip.radius; visible: chip.activeFocus }
    Keys.onLeftPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.TabFocusReason)
    Keys.onRightPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
    Text {
        id: etiqueta
        textFormat: Text.PlainText
        anchors.centerIn: parent
        text: chip.texto
        color: chip.elegido ? MoxelTheme.textoSobreOro : MoxelTheme.text
        font.family: MoxelTheme.body
        font.pixelSize: 13
        font.weight: Font.DemiBold
    }
    TapHandler { onTapped: chip.pulsado() }
}
