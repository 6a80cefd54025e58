pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// A monthly limit per expense category.
ColumnLayout {
    id: parte
    required property FinConfigEditor editor
    spacing: 8
    Repeater {
        model: parte.editor.topes
        delegate: RowLayout {
            id: fila
            required property string clave
            required property string etiqueta
            required property string icono
            required property color tinte
            required property string van
            required property string campo
            Layout.fillWidth: true
            spacing: 12
            CategoriaIcono { nombre: fila.icono; tint: fila.tinte }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Text { text: fila.etiqueta; textFormat: Text.PlainText; color: MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 14 }
                Text { textFormat: Text.PlainText; visible: fila.van !== ""; text: fila.van; color: MoxelTheme.textFaint; font.family: MoxelTheme.body; font.pixelSize: 12 }
            }
            CampoPesos {
                Layout.preferredWidth: 140
                etiqueta: "Sin tope"
                text: fila.campo
                onTextEdited: parte.editor.setTope(fila.clave, text)
            }
        }
    }
}
