pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// The robot's general information as tiles.
MoxelCard {
    id: tarjeta
    required property FilasModel fichas
    ColumnLayout {
        width: parent.width
        spacing: 14
        SectionHeader { Layout.fillWidth: true; title: "Estado de Moxel"; subtitle: "Información general del robot" }
        GridLayout {
            Layout.fillWidth: true
            columns: tarjeta.width >= 380 ? 2 : 1
            columnSpacing: 12
            rowSpacing: 12
            Repeater {
                model: tarjeta.fichas
                delegate: Rectangle {
                    id: ficha
                    required property string etiqueta
                    required property string valor
                    Layout.fillWidth: true
                    implicitHeight: 58
                    radius: 12
                    color: "#0AFFFFFF"
                    Column {
                        anchors.verticalCenter: parent.verticalCenter
                        x: 14
                        spacing: 3
                        Text { textFormat: Text.PlainText; text: ficha.etiqueta; color: MoxelTheme.textFaint; font.family: MoxelTheme.body; font.pixelSize: 12 }
                        Text { textFormat: Text.PlainText; text: ficha.valor; color: MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 15; font.weight: Font.DemiBold }
                    }
                }
            }
        }
    }
}
