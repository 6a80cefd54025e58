pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// A small rounded choice: gold when chosen, optionally with an icon and a dot of colour.
Rectangle {
    id: chip
    property string texto: ""
    property string icono: ""
    property bool elegido: false
    property color tinte: MoxelTheme.primary
    property bool conPunto: false
    // What a screen reader says; an icon-only chip must be given one.
    property string nombre: texto
    signal clicked()

    implicitWidth: fila.implicitWidth + 24
    implicitHeight: 34
    radius: 17
    color: elegido ? MoxelTheme.primary : (area.containsMouse ? "#22FFFFFF" : MoxelTheme.field)
    border.color: elegido ? "transparent" : "#26FFFFFF"
    Accessible.role: Accessible.Button
    Accessible.name: nombre
    Accessible.onPressAction: chip.clicked()
    // A click does not focus the chip, so its ring shows for keyboard focus only. Left
    // and Right walk a row of chips.
    activeFocusOnTab: true
    Keys.onReturnPressed: chip.clicked()
    Keys.onEnterPressed: chip.clicked()
    Keys.onSpacePressed: chip.clicked()
    Keys.onLeftPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.TabFocusReason)
    Keys.onRightPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
    AnilloFoco { radio: chip.radius; visible: chip.activeFocus }

    RowLayout {
        id: fila
        anchors.centerIn: parent
        spacing: 6
        Rectangle {
            visible: chip.conPunto
            width: 8; height: 8; radius: 4
            color: chip.tinte
        }
        Icono {
            visible: chip.icono !== ""
            nombre: chip.icono
            tamano: 16
            color: chip.elegido ? MoxelTheme.textoSobreOro : chip.tinte
        }
        Text {
            text: chip.texto
            textFormat: Text.PlainText
            font.family: MoxelTheme.body
            font.pixelSize: 13
            font.weight: chip.elegido ? Font.DemiBold : Font.Normal
            color: chip.elegido ? MoxelTheme.textoSobreOro : MoxelTheme.text
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        cursorShape: Qt.PointingHandCursor
        onClicked: chip.clicked()
    }
}
