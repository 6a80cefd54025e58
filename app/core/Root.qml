// Not Bound: the screens below are Components that PantallaSegura (another file) and
// the StackView build in their own contexts, which a bound component refuses.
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

    Component {
        id: panelAbierto
        PanelVista { panel: Servicios.panel }
    }

    Component {
        id: configuracion
        SetupScreen { controller: Servicios.controller }
    }
    Component {
        id: vinculo
        VinculoScreen {
            robotId: Servicios.controller.robotId
            // Built by PantallaSegura, outside this file's ids: the services answer directly,
            // as RootModel.cancelarVinculo/saltarVinculo would.
            onCancelado: Servicios.controller.elegirRobot("")
            onSaltado: Servicios.vinculo.saltar(Servicios.controller.robotId)
        }
    }
    Component {
        id: conectando
        ConnectingScreen { controller: Servicios.controller }
    }
    Component {
        id: escritorio
        DesktopShell { controller: Servicios.controller }
    }

    StackView {
        id: pila
        anchors.fill: parent
        function componente() {
            switch (modelo.pantalla) {
            case RootModel.Configuracion: return configuracion
            case RootModel.Vinculo: return vinculo
            case RootModel.Escritorio: return escritorio
            case RootModel.Panel: return panelAbierto
            default: return conectando
            }
        }
        function mostrar() {
            const props = { pantalla: componente() }
            if (depth === 0)
                push(segura, props, StackView.Immediate)
            else
                replace(segura, props)
        }
        Component.onCompleted: mostrar()

        Component {
            id: segura
            PantallaSegura {}
        }
        replaceEnter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 450 } }
        replaceExit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 450 } }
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
