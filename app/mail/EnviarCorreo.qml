pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// The send-by-mail dialog for one file; all state lives in its EnviarCorreoModel.
Dialog {
    id: dialogo
    focus: true
    DevuelveFoco { popup: dialogo }
    objectName: "enviarCorreo"
    required property EnviarCorreoModel modelo
    signal avisar(string texto)

    width: 560
    anchors.centerIn: parent
    modal: true
    padding: 24
    closePolicy: modelo.trabajando ? Popup.NoAutoClose : Popup.CloseOnEscape
    background: Rectangle { color: MoxelTheme.card; radius: 16; border.color: MoxelTheme.cardBorder }
    header: RowLayout {
        spacing: 8
        Item { width: 16 }
        Icono { Layout.alignment: Qt.AlignTop; Layout.preferredWidth: 24; nombre: "mail"; color: MoxelTheme.primary; topPadding: 22 }
        Text { Layout.alignment: Qt.AlignTop; Layout.fillWidth: true; text: "Enviar por correo"; topPadding: 20; color: MoxelTheme.text; font.family: MoxelTheme.display; font.pixelSize: 18; font.weight: Font.DemiBold }
    }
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

    contentItem: ColumnLayout {
        spacing: 10
        ProgressBar { Layout.fillWidth: true; visible: dialogo.modelo.cargando; indeterminate: true }
        ListaDesplegable {
            Layout.fillWidth: true
            visible: dialogo.modelo.cuentas.length >= 2
            model: dialogo.modelo.cuentas
            currentIndex: dialogo.modelo.elegida
            onActivated: (i) => dialogo.modelo.elegida = i
        }
        Text { visible: dialogo.modelo.desde !== ""; text: dialogo.modelo.desde; textFormat: Text.PlainText; color: MoxelTheme.textSecondary; font.family: MoxelTheme.body; font.pixelSize: 13 }
        MoxelField { id: para; Layout.fillWidth: true; etiqueta: "Para (separá con comas)"; text: dialogo.modelo.para; onTextEdited: dialogo.modelo.para = text }
        MoxelField { Layout.fillWidth: true; etiqueta: "Asunto"; text: dialogo.modelo.asunto; onTextEdited: dialogo.modelo.asunto = text }
        TextArea {
            Layout.fillWidth: true
            Layout.preferredHeight: 110
            placeholderText: "Mensaje"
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
        Row {
            spacing: 8
            Icono { nombre: "attach_file"; tamano: 16; color: MoxelTheme.textSecondary }
            Text { text: dialogo.modelo.archivo; textFormat: Text.PlainText; color: MoxelTheme.textSecondary; font.family: MoxelTheme.body; font.pixelSize: 13 }
        }
        Text {
            Layout.fillWidth: true
            visible: dialogo.modelo.error !== ""
            text: dialogo.modelo.error
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: MoxelTheme.error
            font.family: MoxelTheme.body
            font.pixelSize: 13
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            BotonContorno { text: "Cancelar"; enabled: !dialogo.modelo.trabajando; onClicked: dialogo.close() }
            BotonContorno { text: "Preparar borrador"; enabled: dialogo.modelo.puedeEnviar; onClicked: dialogo.modelo.enviar(false) }
            GoldButton { text: "Enviar ahora"; enabled: dialogo.modelo.puedeEnviar; cargando: dialogo.modelo.trabajando; onClicked: dialogo.modelo.enviar(true) }
        }
    }
}
