pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// Finances by voice. The month's line and "Abrir Finanzas" need the finance screen and
// its summary; until they exist here the button stays hidden.
ColumnLayout {
    id: panel
    objectName: "panelFinanzas"
    required property MoxelController controller
    required property string clave
    spacing: 10

    TextoPanel { Layout.fillWidth: true; text: "Moxel anota tus gastos e ingresos por voz y los suma por categoría. El reporte de ayer sale en el inicio de la app." }
    Text { text: "Prueba diciendo:"; color: MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 14; font.weight: Font.DemiBold }
    Repeater {
        model: ["\"Gasté veinte mil en el almuerzo\"", "\"Me pagaron dos millones\"", "\"¿Cuánto gasté ayer?\"", "\"Borra el último gasto\""]
        delegate: TextoPanel { required property string modelData; Layout.fillWidth: true; text: "• " + modelData }
    }
}
