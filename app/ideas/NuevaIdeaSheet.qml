pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// "Nueva idea": a sheet rising from the bottom with one field. Saving hands over the
// trimmed text; dismissing sends nothing.
Popup {
    id: hoja
    focus: true
    DevuelveFoco { popup: hoja }
    objectName: "nuevaIdeaSheet"
    required property IdeasModel modelo
    signal guardar(string texto)

    function abrir() { campo.text = ""; open() }
    function confirmar() {
        const texto = modelo.paraGuardar(campo.text)
        if (texto === "")
            return
        close()
        guardar(texto)
    }

    modal: true
    width: Math.min(560, parent ? parent.width : 560)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 24
    onOpened: campo.forceActiveFocus()
    background: Rectangle { color: MoxelTheme.card; radius: MoxelTheme.radius; border.color: MoxelTheme.cardBorder }
    enter: Transition { NumberAnimation { property: "y"; from: hoja.parent ? hoja.parent.height : 0; duration: 180 } }

    ColumnLayout {
        anchors.fill: parent
        spacing: 16
        Text { textFormat: Text.PlainText; text: "Nueva idea"; color: MoxelTheme.text; font.family: MoxelTheme.display; font.pixelSize: 20 }
        TextArea {
            id: campo
            objectName: "campoIdea"
            Accessible.name: "Tu idea"
            // Tab moves on instead of typing a tab: the keyboard must be able to leave.
            Keys.onTabPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
            Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
            Layout.fillWidth: true
            Layout.maximumHeight: 3 * font.pixelSize * 1.5 + topPadding + bottomPadding
            wrapMode: TextEdit.Wrap
            color: MoxelTheme.text
            font.family: MoxelTheme.body
            font.pixelSize: 16
            placeholderText: "Escribe tu idea"
            placeholderTextColor: MoxelTheme.textFaint
            background: Rectangle { radius: 12; color: MoxelTheme.field; border.color: MoxelTheme.primary }
            // At most 400 characters, cut as they are typed or pasted.
            onTextChanged: if (length > hoja.modelo.maxTexto) remove(hoja.modelo.maxTexto, length)
            Keys.onReturnPressed: event => { if (event.modifiers & Qt.ShiftModifier) event.accepted = false; else hoja.confirmar() }
            Keys.onEnterPressed: hoja.confirmar()
        }
        GoldButton {
            objectName: "guardarIdea"
            Layout.alignment: Qt.AlignRight
            text: "✓  Guardar"
            Accessible.name: "Guardar"
            onClicked: hoja.confirmar()
        }
    }
}
