pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// The user's own categories, for expenses or for income.
ColumnLayout {
    id: parte
    required property FinConfigEditor editor
    spacing: 10
    RowLayout {
        spacing: 8
        Pill { label: "De gasto"; eleccion: true; elegido: !parte.editor.ladoIngreso; accionable: true; onClicked: parte.editor.lado = "gasto" }
        Pill { label: "De ingreso"; eleccion: true; elegido: parte.editor.ladoIngreso; accionable: true; onClicked: parte.editor.lado = "ingreso" }
    }
    RowLayout {
        Layout.fillWidth: true
        MoxelField {
            id: nueva
            Layout.fillWidth: true
            etiqueta: "Ej: finca, moto, colegio"
            maximumLength: 20
            onAccepted: { parte.editor.agregar(text); text = "" }
        }
        ToolButton {
            id: agregar
            Accessible.name: "Agregar"
            background: Item { AnilloFoco { radio: 6; visible: agregar.visualFocus } }
            contentItem: Icono { nombre: "add"; color: MoxelTheme.primary }
            onClicked: { parte.editor.agregar(nueva.text); nueva.text = "" }
        }
    }
    Text {
        textFormat: Text.PlainText
        visible: parte.editor.sinPropias
        Layout.fillWidth: true
        text: "Ya tienes las de siempre: comida, mercado, transporte y más. Agrega solo las que te falten."
        color: MoxelTheme.textFaint
        font.family: MoxelTheme.body
        font.pixelSize: 12
        wrapMode: Text.Wrap
    }
    Repeater {
        model: [["gasto", "De gasto", parte.editor.propiasGasto], ["ingreso", "De ingreso", parte.editor.propiasIngreso]]
        delegate: ColumnLayout {
            id: lado
            required property var modelData
            visible: modelData[2].cuantos > 0
            Layout.fillWidth: true
            Text { textFormat: Text.PlainText; text: lado.modelData[1]; color: MoxelTheme.textSecondary; font.family: MoxelTheme.body; font.pixelSize: 13 }
            Flow {
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: lado.modelData[2]
                    delegate: Pill {
                        id: chip
                        required property string clave
                        required property string etiqueta
                        label: etiqueta + "  ✕"
                        accionable: true; onClicked: parte.editor.quitar(lado.modelData[0], chip.clave)
                    }
                }
            }
        }
    }
}
