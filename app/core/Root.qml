pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Moxel

// Shows the screen the root model chooses, cross-fading between them.
Item {
    id: raiz
    objectName: "raiz"
    readonly property alias modelo: modelo

    RootModel {
        id: modelo
        controller: Servicios.controller
        panel: Servicios.panel
        onPantallaChanged: pila.mostrar()
    }

    // The voice music requests, for as long as the window lives.
    MusicaGate {
        controller: Servicios.controller
        musica: Servicios.musica
        Component.onCompleted: iniciar()
    }
    // The mail arrival pop-up and its window, for as long as the window lives.
    CorreoGate {
        id: gateCorreo
        controller: Servicios.controller
        property var ventana: null
        Component.onCompleted: {
            ventana = ventanaCorreo.createObject(null, { popup: gateCorreo.popup })
            iniciar()
        }
        Component.onDestruction: if (ventana) ventana.destroy()
    }
    Component {
        id: ventanaCorreo
        CorreoPopupVentana {}
    }

    StackView {
        id: pila
        anchors.fill: parent
        focus: true
        // The file of the screen the model chooses and what it is built with.
        function pantalla(): var {
            switch (modelo.pantalla) {
            case RootModel.Configuracion:
                return { fuente: Qt.resolvedUrl("../link/SetupScreen.qml"), propiedades: { controller: Servicios.controller } }
            case RootModel.Vinculo:
                return { fuente: Qt.resolvedUrl("../link/VinculoScreen.qml"),
                         propiedades: { robotId: Qt.binding(() => Servicios.controller.robotId) } }
            case RootModel.Escritorio:
                return { fuente: Qt.resolvedUrl("DesktopShell.qml"), propiedades: { controller: Servicios.controller } }
            case RootModel.Panel:
                return { fuente: Qt.resolvedUrl("../agent/PanelVista.qml"), propiedades: { panel: Servicios.panel } }
            default:
                return { fuente: Qt.resolvedUrl("../link/ConnectingScreen.qml"), propiedades: { controller: Servicios.controller } }
            }
        }
        function mostrar() {
            if (depth === 0)
                push(segura, pantalla(), StackView.Immediate)
            else
                replace(segura, pantalla())
        }
        Component.onCompleted: mostrar()

        Component {
            id: segura
            PantallaSegura {}
        }
        replaceEnter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 450 } }
        replaceExit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 450 } }
    }

    // The link screen's way out: another robot, or not now.
    Connections {
        target: pila.currentItem && modelo.pantalla === RootModel.Vinculo ? (pila.currentItem as PantallaSegura).pantalla : null
        ignoreUnknownSignals: true
        function onCancelado() { modelo.cancelarVinculo() }
        function onSaltado() { modelo.saltarVinculo() }
    }

    // What a panel had to say stays on show after it closes.
    AvisoFlotante {
        id: aviso
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        z: 10
    }
    Connections {
        target: Servicios.panel
        function onAviso(texto: string, fallo: bool) { aviso.mostrar(texto, 0, fallo) }
    }
}
