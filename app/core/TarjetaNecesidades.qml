pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// Rest, fun, social and calm as bars.
MoxelCard {
    id: tarjeta
    required property FilasModel filas
    ColumnLayout {
        width: parent.width
        spacing: 14
        RowLayout {
            Layout.fillWidth: true
            SectionHeader { Layout.fillWidth: true; title: "Necesidades de Moxel"; subtitle: "Así se siente y funciona" }
            TextLink { text: "Detalles" }
        }
        Repeater {
            model: tarjeta.filas
            delegate: ColumnLayout {
                id: fila
                required property string etiqueta
                required property string icono
                required property int porcentaje
                required property real fraccion
                required property color color
                Layout.fillWidth: true
                spacing: 6
                RowLayout {
                    Layout.fillWidth: true
                    Icono { nombre: fila.icono; tamano: 18; color: fila.color }
                    Text { textFormat: Text.PlainText; Layout.fillWidth: true; text: fila.etiqueta; color: MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 14 }
                    Text { textFormat: Text.PlainText; text: fila.porcentaje + "%"; color: MoxelTheme.textSecondary; font.family: MoxelTheme.body; font.pixelSize: 14; font.weight: Font.DemiBold }
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 6
                    radius: 3
                    color: "#14FFFFFF"
                    Accessible.role: Accessible.ProgressBar
                    Accessible.name: fila.etiqueta
                    Accessible.description: fila.porcentaje + " %"
                    Rectangle { width: parent.width * fila.fraccion; height: parent.height; radius: 3; color: fila.color }
                }
            }
        }
    }
}
