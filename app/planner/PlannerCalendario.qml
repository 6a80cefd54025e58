pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// The "Planner" tab: view switch, date bar, legend, and the month grid or the timeline.
MoxelCard {
    id: panel
    required property PlannerModel modelo
    padding: 16

    ColumnLayout {
        anchors.fill: parent
        spacing: 12
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: ["Día", "Semana", "Mes"]
                delegate: ChipPlanner {
                    required property string modelData
                    required property int index
                    objectName: "vista" + modelData
                    texto: modelData
                    elegido: panel.modelo.vista === index
                    onClicked: panel.modelo.vista = index
                }
            }
            Item { Layout.fillWidth: true }
            NavFecha {
                anchoTitulo: 170
                titulo: panel.modelo.titulo
                onMover: delta => panel.modelo.mover(delta)
            }
            ChipPlanner {
                texto: "Hoy"
                onClicked: panel.modelo.irHoy()
            }
        }
        // _Leyenda: counts over every item of the visible days.
        Flow {
            Layout.fillWidth: true
            spacing: 14
            Repeater {
                model: panel.modelo.leyenda
                delegate: Row {
                    required property string nombre
                    required property color tinte
                    required property int cuenta
                    spacing: 6
                    Rectangle { width: 8; height: 8; radius: 4; color: parent.tinte; anchors.verticalCenter: parent.verticalCenter }
                    Text {
                        text: parent.nombre + " " + parent.cuenta
                        textFormat: Text.PlainText
                        color: MoxelTheme.textSecondary
                        font.family: MoxelTheme.body
                        font.pixelSize: 12
                    }
                }
            }
        }
        VistaMes {
            visible: panel.modelo.vista === 2
            Layout.fillWidth: true
            Layout.fillHeight: true
            modelo: panel.modelo
        }
        LineaTiempo {
            visible: panel.modelo.vista !== 2
            Layout.fillWidth: true
            Layout.fillHeight: true
            modelo: panel.modelo
        }
    }
}
