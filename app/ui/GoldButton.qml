pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Moxel

// The primary gold button; while `cargando` it shows a spinner instead of its label and
// ignores presses; while `esperando` the spinner sits before a label that says what the
// button waits for.
Button {
    id: boton
    property bool cargando: false
    property bool esperando: false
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
        implicitWidth: fila.implicitWidth
        implicitHeight: fila.implicitHeight
        Row {
            id: fila
            anchors.centerIn: parent
            visible: !boton.cargando
            spacing: 10
            BusyIndicator {
                objectName: "esperandoBoton"
                anchors.verticalCenter: parent.verticalCenter
                visible: boton.esperando
                running: visible
                width: 22
                height: 22
            }
            Icono {
                anchors.verticalCenter: parent.verticalCenter
                visible: boton.icono !== "" && !boton.esperando
                nombre: boton.icono
                tamano: 20
                color: MoxelTheme.textoSobreOro
            }
            Text {
                id: etiqueta
                anchors.verticalCenter: parent.verticalCenter
                text: boton.text
                textFormat: Text.PlainText
                font: boton.font
                color: MoxelTheme.textoSobreOro
            }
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
        opacity: boton.enabled || boton.cargando || boton.esperando ? 1 : 0.45
        AnilloFoco { visible: boton.visualFocus }
    }
}
