pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// The monthly and daily spending limits.
ColumnLayout {
    id: parte
    required property FinConfigEditor editor
    spacing: 8
    CampoPesos {
        objectName: "topeMes"
        Layout.fillWidth: true
        etiqueta: "Vacío = sin tope"
        text: parte.editor.presupuesto
        onTextEdited: parte.editor.presupuesto = text
    }
    Text { textFormat: Text.PlainText; Layout.fillWidth: true; text: parte.editor.notaTope; color: MoxelTheme.textFaint; font.family: MoxelTheme.body; font.pixelSize: 12; wrapMode: Text.Wrap }
    Text { textFormat: Text.PlainText; text: "Tope diario"; color: MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 14; Layout.topMargin: 8 }
    CampoPesos {
        Layout.fillWidth: true
        etiqueta: "Vacío = sin tope diario"
        text: parte.editor.topeDia
        onTextEdited: parte.editor.topeDia = text
    }
    Text { textFormat: Text.PlainText; Layout.fillWidth: true; text: parte.editor.notaTopeDia; color: MoxelTheme.textFaint; font.family: MoxelTheme.body; font.pixelSize: 12; wrapMode: Text.Wrap }
}
