pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Moxel

// "Moxel Store": the store page, with the pages it pushes (the phone-notification
// choices) on its own stack. Pushed by file: this screen is itself built by the shell's
// Loader, where a bound inline Component would refuse to load.
Item {
    id: pantalla
    objectName: "pantallaTienda"
    required property MoxelController controller

    StackView {
        id: pila
        anchors.fill: parent
        initialItem: TiendaPagina {
            controller: pantalla.controller
            onAbrirNotificaciones: {
                const pagina = pila.push(Qt.resolvedUrl("AppNotificationsScreen.qml"),
                                         { servicio: Servicios.notificaciones })
                pagina.volver.connect(() => pila.pop())
            }
            onAbrirFinanzas: {
                const pagina = pila.push(Qt.resolvedUrl("../finance/FinanzasScreen.qml"),
                                         { controller: pantalla.controller, finanzas: Servicios.finanzas, comoPagina: true })
                pagina.volver.connect(() => pila.pop())
            }
        }
    }
}
