pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// Salary: whether there is one and how much each pay cheque brings.
ColumnLayout {
    id: parte
    required property FinConfigEditor editor
    spacing: 12
    RowLayout {
        spacing: 8
        Pill { label: "Sí, recibo sueldo"; eleccion: true; elegido: parte.editor.tieneSueldo; accionable: true; onClicked: parte.editor.tieneSueldo = true }
        Pill { label: "No"; eleccion: true; elegido: !parte.editor.tieneSueldo; accionable: true; onClicked: parte.editor.tieneSueldo = false }
    }
    ColumnLayout {
        visible: parte.editor.tieneSueldo
        Layout.fillWidth: true
        spacing: 8
        Text { textFormat: Text.PlainText; text: "¿Cuánto recibes cada vez que te pagan?"; color: MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 14 }
        CampoPesos {
            Layout.fillWidth: true
            etiqueta: "0"
            Accessible.name: "Sueldo"
            text: parte.editor.sueldo
            onTextEdited: parte.editor.sueldo = text
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: "Si dices \"Oye Moxel, me pagaron el sueldo\", anoto este valor con la fecha de hoy. Si un mes es distinto, dímelo con la cifra."
            color: MoxelTheme.textFaint
            font.family: MoxelTheme.body
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }
    }
}
