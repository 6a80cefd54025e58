pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// Draws the dialogs a screen model asks for and hands every answer back: a text
// request, a confirmation, the built-in editor, and the floating messages.
Item {
    id: capa
    required property DialogosVista dialogos
    required property AvisoFlotante aviso

    Connections {
        target: capa.dialogos
        function onTextoPedido(id: int, etiqueta: string, inicial: string, titulo: string, lineas: int) {
            pedir.abrir(id, etiqueta, inicial, titulo, lineas)
        }
        function onConfirmacionPedida(id: int, titulo: string, texto: string, boton: string) {
            confirmar.abrir(id, titulo, texto, boton)
        }
        function onEdicionPedida(id: int, nombre: string, texto: string) {
            editor.abrir(id, nombre, texto)
        }
        function onAvisado(texto: string, error: bool, ms: int) {
            capa.aviso.mostrar(texto, ms, error)
        }
    }

    MoxelDialog {
        id: pedir
        objectName: "dialogoTexto"
        property int pedido: 0
        property string etiqueta: ""
        property int lineas: 1
        property bool respondido: false
        function abrir(id: int, etiqueta: string, inicial: string, titulo: string, lineas: int) {
            pedido = id; pedir.etiqueta = etiqueta; pedir.title = titulo; pedir.lineas = lineas
            respondido = false
            campo.text = inicial; area.text = inicial
            open()
        }
        function responder(aceptado: bool) {
            if (respondido) return
            respondido = true
            capa.dialogos.responder(pedido, aceptado, lineas > 1 ? area.text : campo.text)
            close()
        }
        icono: "edit"
        onOpened: pedir.lineas > 1 ? area.forceActiveFocus() : campo.forceActiveFocus()
        onClosed: responder(false)
        contentItem: ColumnLayout {
            spacing: 8
            Text { textFormat: Text.PlainText; text: pedir.etiqueta; color: MoxelTheme.textSecondary; font.family: MoxelTheme.body; font.pixelSize: 13 }
            MoxelField {
                id: campo
                etiqueta: pedir.etiqueta
                visible: pedir.lineas === 1
                Layout.preferredWidth: 420
                onAccepted: pedir.responder(true)
            }
            TextArea {
                id: area
                Accessible.name: pedir.etiqueta
                // Tab moves on instead of typing a tab: the keyboard must be able to leave.
                Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                visible: pedir.lineas > 1
                Layout.preferredWidth: 420
                Layout.preferredHeight: pedir.lineas * 22 + 20
                wrapMode: TextEdit.Wrap
                color: MoxelTheme.text
                background: Rectangle { color: MoxelTheme.field; radius: 10 }
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                BotonContorno { text: "Cancelar"; onClicked: pedir.responder(false) }
                GoldButton { text: "Aceptar"; onClicked: pedir.responder(true) }
            }
        }
    }

    MoxelDialog {
        id: confirmar
        objectName: "dialogoConfirmar"
        property int pedido: 0
        property string texto: ""
        property string boton: ""
        property bool respondido: false
        function abrir(id: int, titulo: string, texto: string, boton: string) {
            pedido = id; confirmar.title = titulo; confirmar.texto = texto; confirmar.boton = boton
            respondido = false
            open()
        }
        function responder(si: bool) {
            if (respondido) return
            respondido = true
            capa.dialogos.responder(pedido, si)
            close()
        }
        icono: "delete"
        peligro: true
        onClosed: responder(false)
        contentItem: ColumnLayout {
            spacing: 16
            Text { Layout.maximumWidth: 460; text: confirmar.texto; textFormat: Text.PlainText; wrapMode: Text.Wrap; color: MoxelTheme.textSecondary; font.family: MoxelTheme.body; font.pixelSize: 14 }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                BotonContorno { text: "Cancelar"; onClicked: confirmar.responder(false) }
                BotonBorrar {
                    objectName: "confirmarSi"
                    relleno: true
                    text: confirmar.boton
                    onClicked: confirmar.responder(true)
                }
            }
        }
    }

    MoxelDialog {
        id: editor
        objectName: "editorArchivo"
        property int pedido: 0
        property bool respondido: false
        property string inicial: ""
        function abrir(id: int, nombre: string, texto: string) {
            pedido = id; editor.title = nombre; texto_.text = texto; inicial = texto
            respondido = false
            open()
        }
        function responder(guardar: bool) {
            if (respondido) return
            respondido = true
            capa.dialogos.responder(pedido, guardar, texto_.text)
            close()
        }
        width: Math.min(760, capa.width - 40)
        height: Math.min(560, capa.height - 40)
        // Only the buttons close it: a stray click must not lose an edit.
        closePolicy: Popup.NoAutoClose
        padding: 20
        icono: "edit_note"
        onOpened: texto_.forceActiveFocus()
        // Escape closes it as "Cerrar sin guardar" would, but only while nothing was
        // changed: one key must not throw an edit away.
        Shortcut {
            sequence: "Escape"
            enabled: editor.opened && texto_.text === editor.inicial
            onActivated: editor.responder(false)
        }
        contentItem: ColumnLayout {
            spacing: 12
            ScrollView {
                Layout.fillWidth: true
                Layout.fillHeight: true
                TextArea {
                    id: texto_
                    Accessible.name: editor.title
                    // Tab moves on instead of typing a tab: the keyboard must be able to leave.
                    Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                    Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                    objectName: "editorTexto"
                    wrapMode: TextEdit.Wrap
                    textFormat: TextEdit.PlainText
                    color: MoxelTheme.text
                    font.family: "monospace"
                    font.pointSize: 13
                    Interlineado.factor: 1.5
                    background: Rectangle { color: MoxelTheme.field; radius: 10 }
                }
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                BotonContorno { text: "Cerrar sin guardar"; onClicked: editor.responder(false) }
                GoldButton { text: "Guardar"; onClicked: editor.responder(true) }
            }
        }
    }
}
