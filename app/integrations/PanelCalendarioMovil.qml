pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// The phone's own calendars, through the phone calendar service. No desktop host offers
// its channel, so here the check ends in the missing permission.
ColumnLayout {
    id: panel
    objectName: "panelCalendarioMovil"
    required property MoxelController controller
    required property string clave
    readonly property alias modelo: modelo
    spacing: 14

    CalendarioMovilPanel {
        id: modelo
        servicio: Servicios.calendarioMovil
    }
    Component.onCompleted: modelo.comprobar()

    BusyIndicator {
        visible: modelo.estado === CalendarioMovilPanel.Comprobando
        running: visible
        Layout.alignment: Qt.AlignHCenter
        implicitWidth: 32
        implicitHeight: 32
    }
    TextoPanel {
        visible: modelo.estado !== CalendarioMovilPanel.Comprobando
        Layout.fillWidth: true
        text: "Permite leer los calendarios locales de tu dispositivo móvil sin requerir ninguna cuenta conectada."
    }
    Text {
        textFormat: Text.PlainText
        visible: modelo.estado === CalendarioMovilPanel.ConCalendarios
        text: "Calendarios locales detectados:"
        color: MoxelTheme.text
        font.family: MoxelTheme.body
        font.pixelSize: 14
        font.weight: Font.DemiBold
    }
    Repeater {
        model: modelo.estado === CalendarioMovilPanel.ConCalendarios ? modelo.calendarios : null
        delegate: RowLayout {
            id: fila
            required property string display
            Layout.fillWidth: true
            spacing: 10
            Icono { nombre: "calendar_month"; tamano: 20; color: MoxelTheme.secondary }
            Text { Layout.fillWidth: true; text: fila.display; textFormat: Text.PlainText; elide: Text.ElideRight; color: MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 14 }
        }
    }
    NotaPanel {
        visible: modelo.estado === CalendarioMovilPanel.SinCalendarios
        Layout.fillWidth: true
        tono: MoxelTheme.textSecondary
        texto: "No se encontraron calendarios locales en este dispositivo."
    }
    NotaPanel {
        visible: modelo.estado === CalendarioMovilPanel.SinPermiso
        Layout.fillWidth: true
        texto: "Faltan permisos de acceso al calendario del sistema."
    }
    GoldButton {
        objectName: "botonPermisos"
        visible: modelo.estado === CalendarioMovilPanel.SinPermiso
        Layout.fillWidth: true
        text: "Conceder permisos de calendario"
        onClicked: modelo.comprobar()
    }
}
