pragma ComponentBehavior: Bound
import QtQuick
import Moxel

// "Instalar" (blue outline) or "✓ Instalado" (green outline).
Rectangle {
    id: boton
    property bool instalado: false
    signal pulsado()

    readonly property color tono: instalado ? MoxelTheme.success : MoxelTheme.secondary
    implicitHeight: 30
    implicitWidth: fila.implicitWidth + 22
    radius: 15
    color: "transparent"
    border.width: 1
    border.color: tono
    Accessible.role: Accessible.Button
    Accessible.name: instalado ? "Instalado" : "Instalar"
    activeFocusOnTab: true
    Keys.onReturnPressed: boton.pulsado()
    Keys.onEnterPressed: boton.pulsado()
    Keys.onSpacePressed: boton.pulsado()
    Accessible.onPressAction: boton.pulsado()
    AnilloFoco { radio: boton.radius; visible: boton.activeFocus }
    Row {
        id: fila
        anchors.centerIn: parent
        spacing: 4
        Icono { visible: boton.instalado; nombre: "check"; tamano: 14; color: boton.tono; anchors.verticalCenter: parent.verticalCenter }
        Text { text: boton.instalado ? "Instalado" : "Instalar"; color: boton.tono; font.family: MoxelTheme.body; font.pixelSize: 12; font.weight: Font.DemiBold }
    }
    TapHandler { onTapped: boton.pulsado() }
}
