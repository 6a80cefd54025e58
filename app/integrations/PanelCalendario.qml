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
    // The same for the first account's "Desconectar", which only asks.
    property bool desconectarAlCargar: false
    // Outlook's calendar rather than Google's.
    property bool outlook: false
    spacing: 14

    CalendarioPanel {
        id: modelo
        controller: panel.controller
        agenda: Servicios.agenda
        prov: panel.outlook ? "ms" : "google"
    }
    Component.onCompleted: modelo.abrir()
    Connections {
        target: modelo
        function onCargadoChanged() {
            if (panel.conectarAlCargar && modelo.cargado)
                modelo._conectar()
            if (panel.desconectarAlCargar && modelo.cargado)
                panel.desconectarPrimera()
        }
    }
    Component.onDestruction: modelo.cerrar()
    function desconectarPrimera() {
        const lista = modelo.cuentasModelo
        if (lista.rowCount() === 0)
            return
        confirmar.email = lista.data(lista.index(0, 0))
        confirmar.open()
    }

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
                id: desconectar
                flat: true
                contentItem: Icono { nombre: "close"; tamano: 18; color: MoxelTheme.error; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                MoxelToolTip { visible: desconectar.hovered; text: "Desconectar" }
                Accessible.name: "Desconectar"
                Accessible.description: fila.display
                AnilloFoco { radio: height / 2; visible: parent.visualFocus }
                onClicked: {
                    confirmar.email = fila["display"]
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
        esperando: modelo.esperando
        onClicked: modelo._conectar()
    }

    MoxelDialog {
        id: confirmar
        objectName: "confirmarDesconectar"
        property string email: ""
        width: 440
        title: "¿Desconectar " + email + "?"
        icono: "link_off"
        peligro: true
        contentItem: Text {
            text: "Moxel dejará de ver los eventos de esa cuenta."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: MoxelTheme.textSecondary
            font.family: MoxelTheme.body
            font.pixelSize: 14
        }
        footer: RowLayout {
            spacing: 8
            Item { Layout.fillWidth: true }
            TextLink { text: "Cancelar"; onClicked: confirmar.reject() }
            BotonBorrar {
                objectName: "confirmarDesconectarSi"
                Layout.rightMargin: 24
                Layout.bottomMargin: 20
                relleno: true
                icono: "link_off"
                text: "Desconectar"
                onClicked: confirmar.accept()
            }
        }
        onAccepted: modelo._quitar(email)
    }
}
