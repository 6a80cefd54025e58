import QtQuick
import QtQuick.Layouts
import Moxel

// The connected state until the full shell arrives: the dashboard's header with the
// robot's name, battery and mood.
Rectangle {
    id: escritorio
    objectName: "pantallaEscritorio"
    required property MoxelController controller
    color: MoxelTheme.background

    ResumenModel {
        id: resumen
        controller: escritorio.controller
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 40
        spacing: 24

        RowLayout {
            Layout.fillWidth: true
            PageHeader {
                Layout.fillWidth: true
                title: resumen.saludo
                subtitle: "Así está Moxel hoy"
                hint: "Su ánimo, sus necesidades, lo que viene y lo último que tocaste"
            }
            Pill {
                objectName: "frescura"
                Layout.alignment: Qt.AlignTop
                label: resumen.frescura
                icono: resumen.nivelFrescura === 0 ? "✓" : (resumen.nivelFrescura === 1 ? "↺" : "☁")
                tint: resumen.nivelFrescura === 0 ? MoxelTheme.primary
                    : (resumen.nivelFrescura === 1 ? MoxelTheme.warning : MoxelTheme.textFaint)
            }
        }

        MoxelCard {
            Layout.preferredWidth: Math.min(560, escritorio.width - 80)
            RowLayout {
                spacing: 28
                RobotFigure {
                    size: 150
                    mood: resumen.cara
                    colorName: resumen.color
                    pulsando: true
                }
                ColumnLayout {
                    spacing: 10
                    Text { objectName: "nombreRobot"; text: resumen.nombre; color: MoxelTheme.text; font.family: MoxelTheme.display; font.pixelSize: 26; font.weight: Font.DemiBold }
                    RowLayout {
                        spacing: 10
                        Pill { objectName: "bateria"; label: resumen.bateria; icono: resumen.cargando ? "⚡" : "▮"; tint: resumen.cargando ? MoxelTheme.success : MoxelTheme.primary }
                        Pill { objectName: "animo"; label: resumen.animo; tint: MoxelTheme.secondary }
                    }
                    Text { text: resumen.ultimoReporte; color: resumen.nivelFrescura === 1 ? MoxelTheme.warning : MoxelTheme.textFaint; font.family: MoxelTheme.body; font.pixelSize: 13 }
                }
            }
        }
        Item { Layout.fillHeight: true }
    }
}
