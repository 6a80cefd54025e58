pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// Phone notifications relayed by Bluetooth, and the way to choose the apps.
ColumnLayout {
    id: panel
    objectName: "panelNotificaciones"
    required property MoxelController controller
    required property string clave
    required property TiendaVista vista
    signal abrirNotificaciones()
    spacing: 14

    TextoPanel { Layout.fillWidth: true; text: "Permite que Moxel reciba las notificaciones importantes de tu teléfono (WhatsApp, llamadas, recordatorios) por Bluetooth." }
    NotaPanel {
        Layout.fillWidth: true
        tono: panel.vista.ancsReady ? MoxelTheme.success : MoxelTheme.warning
        texto: panel.vista.ancsReady
            ? "Enlace Bluetooth ANCS activo: tu teléfono está transmitiendo alertas a Moxel."
            : "Para conectar, abre la app en tu iPhone o Android y empareja por Bluetooth."
    }
    GoldButton { Layout.fillWidth: true; text: "Elegir qué apps pueden notificar"; onClicked: panel.abrirNotificaciones() }
}
