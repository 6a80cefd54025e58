pragma ComponentBehavior: Bound
import QtQuick
import Moxel

// A choice chip of the multimedia view.
Rectangle {
    id: chip
    property string texto: ""
    property string icono: ""
    property bool elegido: false
    signal tocado()
    radius: height / 2
    implicitHeight: 34
    implicitWidth: fila.implicitWidth + 28
    color: elegido ? MoxelTheme.primary : MoxelTheme.field
    border.color: elegido ? "transparent" : MoxelTheme.cardBorder
    Row {
        id: fila
        anchors.centerIn: parent
        spacing: 6
        Icono { visible: chip.icono !== ""; nombre: chip.icono; tamano: 16; color: chip.elegido ? MoxelTheme.textoSobreOro : MoxelTheme.textSecondary }
        Text { text: chip.texto; textFormat: Text.PlainText; color: chip.elegido ? MoxelTheme.textoSobreOro : MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 13 }
    }
    Accessible.role: Accessible.Button
    Accessible.name: texto
    activeFocusOnTab: true
    Accessible.onPressAction: chip.tocado()
    Keys.onReturnPressed: chip.tocado()
    Keys.onEnterPressed: chip.tocado()
    Keys.onSpacePressed: chip.tocado()
    Keys.onLeftPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.TabFocusReason)
    Keys.onRightPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
    AnilloFoco { radio: chip.radius; visible: chip.activeFocus }
    TapHandler { onTapped: chip.tocado() }
}
