pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// "Resumen": how the robot is today.
Item {
    id: tablero
    objectName: "dashboard"
    required property MoxelController controller
    readonly property bool ancho: width >= 860

    ResumenModel {
        id: resumen
        controller: tablero.controller
        enPantalla: tablero.Window.visibility !== Window.Hidden && tablero.Window.visibility !== Window.Minimized
    }

    Connections {
        target: Servicios.actualizador
        function onRespuesta(texto: string) { avisoTablero.mostrar(texto, 4000, false) }
    }

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth
        ColumnLayout {
            width: parent.width
            spacing: 20

            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 32
                Layout.bottomMargin: 0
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
                    icono: ""
                    tint: MoxelTheme.tinte(resumen.tinteFrescura)
                }
            }

            GridLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 32
                Layout.rightMargin: 32
                columns: tablero.ancho ? 2 : 1
                columnSpacing: 20
                rowSpacing: 20

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 5
                    Layout.alignment: Qt.AlignTop
                    spacing: 20
                    TarjetaNecesidades { Layout.fillWidth: true; filas: resumen.necesidades }
                    TarjetaEstado { Layout.fillWidth: true; fichas: resumen.fichas }
                }
                TarjetaArchivos {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 4
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredHeight: tablero.ancho ? Math.max(360, Math.min(640, tablero.height - 180)) : 440
                }
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 32
                Text {
                    textFormat: Text.PlainText
                    objectName: "version"
                    text: "Moxel Workspace v" + Servicios.versionActual
                    color: MoxelTheme.textFaint
                    font.family: MoxelTheme.body
                    font.pixelSize: 12
                }
                TextLink {
                    objectName: "botonActualizar"
                    text: "Buscar actualización"
                    font.pixelSize: 12
                    onClicked: {
                        avisoTablero.mostrar("Buscando actualización…", 4000, false);
                        Servicios.actualizador.buscarActualizacion();
                    }
                }
                Item { Layout.fillWidth: true }
                Text {
                    textFormat: Text.PlainText
                    objectName: "ultimoReporte"
                    text: resumen.ultimoReporte
                    color: MoxelTheme.tinte(resumen.tinteReporte)
                    font.family: MoxelTheme.body
                    font.pixelSize: 12
                }
            }
        }
    }

    AvisoFlotante {
        id: avisoTablero
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
    }
}
