pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// The send-by-mail dialog for one file; all state lives in its EnviarCorreoModel.
MoxelDialog {
    id: dialogo
    objectName: "enviarCorreo"
    required property EnviarCorreoModel modelo
    signal avisar(string texto)

    width: 560
    title: "Enviar por correo"
    icono: "mail"
    closePolicy: modelo.trabajando ? Popup.NoAutoClose : Popup.CloseOnEscape
    Connections {
        target: dialogo.modelo
        function onTerminado(aviso: string) {
            dialogo.close()
            dialogo.avisar(aviso)
        }
    }
    onOpened: para.forceActiveFocus()
    // Built for one file when asked for, so it shows at once.
    Component.onCompleted: open()

    // A field's name above it: the fields start filled in, so a placeholder never shows.
    component Etiqueta: Text {
        Layout.topMargin: 4
        textFormat: Text.PlainText
        color: MoxelTheme.textSecondary
        font.family: MoxelTheme.body
        font.pixelSize: 13
    }

    contentItem: ColumnLayout {
        spacing: 6
        ProgressBar { Layout.fillWidth: true; visible: dialogo.modelo.cargando; indeterminate: true }
        Etiqueta { objectName: "etiquetaDesde"; visible: dialogo.modelo.cuentas.length >= 2; text: "Enviar desde" }
        ListaDesplegable {
            Layout.fillWidth: true
            visible: dialogo.modelo.cuentas.length >= 2
            model: dialogo.modelo.cuentas
            currentIndex: dialogo.modelo.elegida
            onActivated: (i) => dialogo.modelo.elegida = i
            Accessible.name: "Enviar desde"
        }
        Text { visible: dialogo.modelo.desde !== ""; text: dialogo.modelo.desde; textFormat: Text.PlainText; color: MoxelTheme.textSecondary; font.family: MoxelTheme.body; font.pixelSize: 13 }
        Etiqueta { text: "Para" }
        MoxelField { id: para; objectName: "campoPara"; Layout.fillWidth: true; etiqueta: "Separá las direcciones con comas"; text: dialogo.modelo.para; onTextEdited: dialogo.modelo.para = text; Accessible.name: "Para" }
        Etiqueta { text: "Asunto" }
        MoxelField { objectName: "campoAsunto"; Layout.fillWidth: true; text: dialogo.modelo.asunto; onTextEdited: dialogo.modelo.asunto = text; Accessible.name: "Asunto" }
        Etiqueta { text: "Mensaje" }
        TextArea {
            objectName: "campoMensaje"
            Layout.fillWidth: true
            Layout.preferredHeight: 110
            Accessible.name: "Mensaje"
            // Tab moves on instead of typing a tab: the keyboard must be able to leave.
            Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
            Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            color: MoxelTheme.text
            text: dialogo.modelo.mensaje
            onTextChanged: dialogo.modelo.mensaje = text
            background: Rectangle { color: MoxelTheme.field; radius: 10 }
        }
        RowLayout {
            Layout.topMargin: 4
            Layout.fillWidth: true
            spacing: 8
            Icono { objectName: "iconoArchivo"; nombre: dialogo.modelo.icono; tamano: 18; color: MoxelTheme.primary }
            Text { Layout.fillWidth: true; text: dialogo.modelo.archivo; textFormat: Text.PlainText; elide: Text.ElideMiddle; color: MoxelTheme.textSecondary; font.family: MoxelTheme.body; font.pixelSize: 13 }
        }
        Text {
            Layout.fillWidth: true
            visible: dialogo.modelo.error !== ""
            text: dialogo.modelo.error
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: MoxelTheme.error
            font.family: MoxelTheme.body
            font.pixelSize: 13
        }
        RowLayout {
            Layout.topMargin: 8
            Layout.alignment: Qt.AlignRight
            BotonContorno { text: "Cancelar"; enabled: !dialogo.modelo.trabajando; onClicked: dialogo.close() }
            BotonContorno { text: "Preparar borrador"; enabled: dialogo.modelo.puedeEnviar; onClicked: dialogo.modelo.enviar(false) }
            GoldButton { text: "Enviar ahora"; visible: !dialogo.modelo.soloBorrador; enabled: dialogo.modelo.puedeEnviar; cargando: dialogo.modelo.trabajando; onClicked: dialogo.modelo.enviar(true) }
        }
    }
}
