pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// The phone's own calendar. No desktop host offers the "moxel.calendar" channel, so the
// permission check always fails and the panel asks for it again.
ColumnLayout {
    id: panel
    objectName: "panelCalendarioMovil"
    required property MoxelController controller
    required property string clave
    spacing: 14

    TextoPanel { Layout.fillWidth: true; text: "Permite leer los calendarios locales de tu dispositivo móvil sin requerir ninguna cuenta conectada." }
    NotaPanel { Layout.fillWidth: true; texto: "Faltan permisos de acceso al calendario del sistema." }
    GoldButton { Layout.fillWidth: true; text: "Conceder permisos de calendario" }
}
