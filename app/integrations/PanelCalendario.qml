pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// Google or Outlook calendar accounts, and linking one in the browser.
ColumnLayout {
    id: panel
    objectName: "panelCalendario"
    required property MoxelController controller
    required property string clave
    readonly property alias modelo: modelo
    // A view asked for from outside (captures, support): "Conectar" pressed as soon as
    // the accounts are read, so that an address already linked is not taken for new.
    property bool conectarAlCargar: false
    spacing: 14

    CalendarioPanel {
        id: modelo
        controller: panel.controller
        prov: panel.clave === "outlook_calendar" ? "ms" : "google"
    }
    Component.onCompleted: modelo.abrir()
    Connections {
        target: modelo
        function onCargadoChanged() {
            if (panel.conectarAlCargar && modelo.cargado)
                modelo._conectar()
        }
    }
    Component.onDestruction: modelo.cerrar()

    TextoPanel { Layout.fillWidth: true; text: modelo.intro }
    NotaPanel { visible: modelo.sinRobot; Layout.fillWidth: true; texto: "Falta el ID del robot. Configúralo en Ajustes." }
    NotaPanel {
        visible: !modelo.sinRobot && modelo.cargado && cuentas.count === 0
        Layout.fillWidth: true
        tono: MoxelTheme.textSecondary
        texto: "No hay cuentas conectadas todavía."
    }
    Repeater {
        id: cuentas
        model: modelo.cuentasModelo
        delegate: RowLayout {
            id: fila
            required property string display
            Layout.fillWidth: true
            spacing: 10
            Icono { nombre: "account_circle"; tamano: 22; color: MoxelTheme.secondary }
            Text { Layout.fillWidth: true; text: fila.display; textFormat: Text.PlainText; elide: Text.ElideRight; color: MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 14 }
            RoundButton {
                flat: true
                contentItem: Icono { nombre: "close"; tamano: 18; color: MoxelTheme.error; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                ToolTip.visible: hovered
                ToolTip.text: "Desconectar"
                Accessible.name: "Desconectar"
                Accessible.description: fila.display
                AnilloFoco { radio: height / 2; visible: parent.visualFocus }
                onClicked: {
                    confirmar.email = fila.display
                    confirmar.open()
                }
            }
        }
    }
    NotaPanel {
        visible: modelo.esperando
        Layout.fillWidth: true
        texto: "Completa la autorización en tu navegador. Moxel se actualizará automáticamente."
    }
    GoldButton {
        objectName: "botonConectar"
        Layout.fillWidth: true
        text: modelo.textoBoton
        enabled: !modelo.sinRobot && !modelo.esperando
        onClicked: modelo._conectar()
    }
    BusyIndicator { visible: modelo.esperando; running: visible; Layout.alignment: Qt.AlignHCenter; implicitWidth: 28; implicitHeight: 28 }

    Dialog {
        id: confirmar
        focus: true
        DevuelveFoco { popup: confirmar }
        property string email: ""
        anchors.centerIn: parent
        modal: true
        title: "¿Desconectar " + email + "?"
        Label { text: "Moxel dejará de ver los eventos de esa cuenta."; textFormat: Text.PlainText }
        footer: RowLayout {
            spacing: 10
            Item { Layout.fillWidth: true }
            Button { text: "Cancelar"; flat: true; onClicked: confirmar.reject() }
            Button {
                text: "Desconectar"
                flat: true
                onClicked: confirmar.accept()
                contentItem: Text { text: "Desconectar"; color: MoxelTheme.error; font.family: MoxelTheme.body; font.pixelSize: 14; font.weight: Font.DemiBold }
            }
            Item { implicitWidth: 6 }
        }
        onAccepted: modelo._quitar(email)
    }
}
