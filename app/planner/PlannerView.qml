pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// "Planner": reminders, routines and calendars by day, week and month, the fourteen-day
// agenda, and the summary column beside both.
Item {
    id: vista
    objectName: "plannerView"
    required property MoxelController controller
    required property AgendaService agenda
    readonly property bool ancho: width >= (modelo.agenda ? 1100 : 980)

    PlannerModel {
        id: modelo
        controller: vista.controller
        servicio: vista.agenda
        onAviso: (texto, error) => aviso.mostrar(texto, 4000, error)
    }

    Component.onCompleted: modelo.abrir()
    Connections {
        target: DesktopNav
        function onPedidosChanged() { modelo.irAlPedido() }
    }

    ScrollView {
        id: desplazable
        anchors.fill: parent
        contentWidth: availableWidth
        ColumnLayout {
            width: desplazable.availableWidth
            spacing: 16

            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 28
                Layout.bottomMargin: 0
                spacing: 12
                PageHeader {
                    Layout.fillWidth: true
                    title: "Planner"
                    subtitle: "Organiza tu tiempo, tareas y rutinas con Moxel."
                }
                Repeater {
                    model: [{ "t": "Planner", "i": "calendar_month", "a": false }, { "t": "Agenda", "i": "list", "a": true }]
                    delegate: ChipPlanner {
                        required property var modelData
                        objectName: "pestana" + modelData.t
                        texto: modelData.t
                        icono: modelData.i
                        elegido: modelo.agenda === modelData.a
                        onClicked: modelo.agenda = modelData.a
                    }
                }
                GoldButton {
                    id: botonCrear
                    objectName: "botonCrear"
                    text: "Crear"
                    icono: "add"
                    onClicked: modelo.abrirEditorRecordatorio(EditorRecordatorio.UnaVez)
                    MoxelToolTip { visible: botonCrear.hovered; text: "Crear un recordatorio (Ctrl+N)" }
                }
            }

            GridLayout {
                Layout.fillWidth: true
                Layout.margins: 28
                Layout.topMargin: 0
                columns: vista.ancho ? 2 : 1
                columnSpacing: 16
                rowSpacing: 16

                // Both exist; only the shown tab is visible (no inline components: this
                // view is itself built by the shell's Loader).
                Item {
                    Layout.fillWidth: true
                    Layout.fillHeight: vista.ancho
                    Layout.preferredHeight: vista.ancho ? Math.max(640, vista.height - 140) : 640
                    PlannerCalendario {
                        anchors.fill: parent
                        visible: !modelo.agenda
                        modelo: modelo
                    }
                    AgendaPanel {
                        anchors.fill: parent
                        visible: modelo.agenda
                        modelo: modelo
                    }
                }
                ResumenPlanner {
                    Layout.preferredWidth: vista.ancho ? 400 : -1
                    Layout.minimumWidth: vista.ancho ? 400 : 0
                    Layout.fillWidth: !vista.ancho
                    Layout.preferredHeight: vista.ancho ? Math.max(640, vista.height - 140) : 820
                    modelo: modelo
                    onVerTodo: modelo.agenda = true
                }
            }
        }
    }

    EditorSheet {
        modelo: modelo
    }
    Shortcut { sequence: "Ctrl+N"; onActivated: modelo.abrirEditorRecordatorio(EditorRecordatorio.UnaVez) }

    AvisoFlotante {
        id: aviso
        z: 10
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
    }
}
