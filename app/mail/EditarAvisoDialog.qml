pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// "Editar aviso": what a notice waits for, by sender, subject or any mail.
MoxelDialog {
    id: dialogo
    objectName: "editarAviso"
    required property CorreoModel modelo
    property int idAviso: 0
    property string tipo: "cualquiera"

    function editar(id: int, tipoActual: string, valor: string) {
        idAviso = id
        tipo = modelo.tipoInicial(tipoActual)
        campo.text = valor
        open()
    }

    title: "Editar aviso"
    icono: "notifications"
    width: 420
    onOpened: campo.forceActiveFocus()

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 12
        Row {
            spacing: 8
            Repeater {
                model: [["Remitente", "remitente"], ["Asunto", "asunto"], ["Cualquier correo", "cualquiera"]]
                delegate: Button {
                    id: chip
                    required property var modelData
                    objectName: "chip-" + modelData[1]
                    text: modelData[0]
                    checkable: true
                    checked: dialogo.tipo === modelData[1]
                    onClicked: {
                        dialogo.tipo = modelData[1]
                        campo.forceActiveFocus()
                    }
                    background: Rectangle {
                        radius: height / 2
                        color: chip.checked ? MoxelTheme.primary : MoxelTheme.field
                        AnilloFoco { radio: height / 2; visible: chip.visualFocus }
                    }
                    contentItem: Text {
                        text: chip.text
                        textFormat: Text.PlainText
                        font: chip.font
                        color: chip.checked ? MoxelTheme.textoSobreOro : MoxelTheme.text
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                }
            }
        }
        MoxelField {
            id: campo
            objectName: "campoAviso"
            Layout.fillWidth: true
            visible: dialogo.modelo.llevaValor(dialogo.tipo)
            etiqueta: dialogo.modelo.pista(dialogo.tipo)
            onAccepted: dialogo.accept()
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            visible: dialogo.modelo.avisaParecidos(dialogo.tipo)
            wrapMode: Text.Wrap
            text: "Con una dirección, Moxel también avisa si llega de una muy parecida."
            color: MoxelTheme.textFaint
            font.family: MoxelTheme.body
            font.pixelSize: 12
        }
    }
    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        TextLink { text: "Cancelar"; onClicked: dialogo.reject() }
        GoldButton {
            objectName: "guardarAviso"
            Layout.rightMargin: 24
            Layout.bottomMargin: 24
            text: "Guardar"
            onClicked: dialogo.accept()
        }
    }
    onAccepted: {
        if (modelo.sePuedeGuardar(tipo, campo.text))
            modelo.guardarAviso(idAviso, tipo, campo.text)
    }
}
