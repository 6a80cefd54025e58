pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// Finances by voice, this month's figures when the summary has been read, and the way
// to the finance screen.
ColumnLayout {
    id: panel
    objectName: "panelFinanzas"
    required property MoxelController controller
    readonly property FinanzasService finanzas: Servicios.finanzas
    required property string clave
    signal abrirFinanzas()
    spacing: 10

    TextoPanel { Layout.fillWidth: true; text: "Moxel anota tus gastos e ingresos por voz y los suma por categoría. El reporte de ayer sale en el inicio de la app." }
    Text { textFormat: Text.PlainText; text: "Prueba diciendo:"; color: MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 14; font.weight: Font.DemiBold }
    Repeater {
        model: ["\"Gasté veinte mil en el almuerzo\"", "\"Me pagaron dos millones\"", "\"¿Cuánto gasté ayer?\"", "\"Borra el último gasto\""]
        delegate: TextoPanel { required property string modelData; Layout.fillWidth: true; text: "• " + modelData }
    }
    Text {
        objectName: "lineaMes"
        visible: panel.finanzas !== null && panel.finanzas.hayResumen
        Layout.fillWidth: true
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        // Read again whenever the summary changes.
        text: visible ? FinFormato.lineaMes(panel.finanzas) : ""
        color: MoxelTheme.text
        font.family: MoxelTheme.body
        font.pixelSize: 14
    }
    GoldButton { Layout.fillWidth: true; text: "Abrir Finanzas"; onClicked: panel.abrirFinanzas() }
}
