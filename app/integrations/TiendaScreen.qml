pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Moxel

// "Moxel Store": the store page, with the pages it pushes (the phone-notification
// choices, the finance screen) on its own stack.
Item {
    id: pantalla
    objectName: "pantallaTienda"
    required property MoxelController controller

    StackView {
        id: pila
        anchors.fill: parent
        initialItem: TiendaPagina {
            controller: pantalla.controller
            onAbrirNotificaciones: pila.push(notificaciones)
        }
    }
    Component {
        id: notificaciones
        AppNotificationsScreen {
            servicio: pantalla.controller.notificationService
            onVolver: pila.pop()
        }
    }
}
