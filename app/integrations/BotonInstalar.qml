pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Moxel

// "Instalar" (blue outline) or "✓ Instalado" (green outline). A control of its own, so
// that a press stays with it and does not also reach the card it sits on.
AbstractButton {
    id: boton
    property bool instalado: false
    signal pulsado()

    readonly property color tono: instalado ? MoxelTheme.success : MoxelTheme.secondary
    implicitHeight: 30
    implicitWidth: fila.implicitWidth + 22
    activeFocusOnTab: true
    text: instalado ? "Instalado" : "Instalar"
    Accessible.role: Accessible.Button
    Accessible.name: text
    onClicked: pulsado()
    background: Rectangle {
        radius: 15
        color: boton.down ? Qt.rgba(boton.tono.r, boton.tono.g, boton.tono.b, 0.16) : "transparent"
        border.width: 1
        border.color: boton.tono
        AnilloFoco { radio: 15; visible: boton.visualFocus }
    }
    contentItem: Item {
        Row {
            id: fila
            anchors.centerIn: parent
            spacing: 4
            Icono { visible: boton.instalado; nombre: "check"; tamano: 14; color: boton.tono; anchors.verticalCenter: parent.verticalCenter }
            Text { text: boton.text; textFormat: Text.PlainText; color: boton.tono; font.family: MoxelTheme.body; font.pixelSize: 12; font.weight: Font.DemiBold }
        }
    }
}
