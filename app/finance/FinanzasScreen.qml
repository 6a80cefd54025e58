pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// "Finanzas": one period at a time (day, week, month or year) with its summary, chart,
// categories, movements and the last twelve months.
Item {
    id: pantalla
    objectName: "finanzas"
    required property MoxelController controller
    // The robot's finances, which the screen reads and changes.
    required property FinanzasService finanzas
    // Opened as a page of its own (from the integration settings): the back arrow shows.
    property bool comoPagina: false
    signal volver()
    readonly property bool ancho: width >= 980
    readonly property var resumen: modelo.resumen

    FinanzasScreenModel {
        id: modelo
        finanzas: pantalla.finanzas
        onAviso: (texto) => avisoFinanzas.mostrar(texto, 4000, true)
    }
    Component.onCompleted: modelo.abrir()

    Shortcut {
        sequence: "F5"
        onActivated: modelo.recargar()
    }
    Shortcut {
        sequence: "Ctrl+N"
        onActivated: modelo.abrirSheet("")
    }

    // The assistant and the settings page are pages pushed over the screen, each with
    // its own way back; the period shown stays underneath as it was.
    StackView {
        id: pila
        objectName: "pilaFinanzas"
        anchors.fill: parent
        initialItem: Item {
            Flickable {
                id: lista
                objectName: "listaFinanzas"
                anchors.fill: parent
                contentWidth: width
                contentHeight: contenido.implicitHeight + 120
                clip: true
                boundsBehavior: Flickable.DragOverBounds
                // Pulling the list down past its top reloads everything.
                onDragEnded: if (contentY < -80) modelo.recargar()
                ScrollBar.vertical: ScrollBar {}

                ColumnLayout {
                    id: contenido
                    width: Math.min(lista.width - 64, pantalla.ancho ? 1320 : 760)
                    x: (lista.width - width) / 2
                    y: 32
                    spacing: 20

                    PageHeader {
                        Layout.fillWidth: true
                        title: "Mis finanzas"
                        subtitle: "Lo que entra, lo que sale y en qué"
                        backVisible: pantalla.comoPagina
                        onBack: pantalla.volver()
                        trailing: ToolButton {
                            id: administrar
                            objectName: "administrar"
                            Accessible.name: "Administrar"
                            MoxelToolTip { visible: administrar.hovered; text: "Administrar" }
                            background: Item { AnilloFoco { radio: 6; visible: administrar.visualFocus } }
                            contentItem: Icono { nombre: "settings"; color: MoxelTheme.textSecondary }
                            onClicked: modelo.administrar()
                        }
                    }

                    FinanzasNavegador {
                        Layout.fillWidth: true
                        modelo: modelo
                    }

                    BusyIndicator {
                        Layout.alignment: Qt.AlignHCenter
                        visible: !modelo.hayDatos && modelo.cargando
                        running: visible
                    }
                    Text {
                        textFormat: Text.PlainText
                        objectName: "sinDatos"
                        Layout.fillWidth: true
                        visible: !modelo.hayDatos && !modelo.cargando
                        text: "No se pudo cargar. Desliza hacia abajo para reintentar."
                        color: MoxelTheme.textSecondary
                        font.family: MoxelTheme.body
                        font.pixelSize: 14
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                    }

                    GridLayout {
                        Layout.fillWidth: true
                        visible: modelo.hayDatos
                        columns: pantalla.ancho ? 2 : 1
                        columnSpacing: 20
                        rowSpacing: 20

                        ColumnLayout {
                            Layout.fillWidth: true
                            Layout.preferredWidth: 6
                            Layout.alignment: Qt.AlignTop
                            spacing: 20
                            FinanzasResumenCard {
                                Layout.fillWidth: true
                                modelo: modelo
                                onCambiarPresupuesto: dialogoPresupuesto.abrirCon(pantalla.resumen.presupuestoCampo ?? "")
                            }
                            FinanzasGrafica { Layout.fillWidth: true; modelo: modelo }
                            FinanzasCategorias { Layout.fillWidth: true; modelo: modelo }
                            FinanzasHistorico { Layout.fillWidth: true; visible: pantalla.ancho; modelo: modelo }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            Layout.preferredWidth: 5
                            Layout.alignment: Qt.AlignTop
                            spacing: 20
                            FinanzasMovimientos { Layout.fillWidth: true; modelo: modelo }
                            FinanzasHistorico { Layout.fillWidth: true; visible: !pantalla.ancho; modelo: modelo }
                        }
                    }

                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: "Dile a Moxel \"gasté veinte mil en el almuerzo\" o \"me pagaron dos millones\" y queda anotado. \"¿Cuánto gasté este mes?\" te lo cuenta; \"borra el último gasto\" corrige un error."
                        color: MoxelTheme.textFaint
                        font.family: MoxelTheme.body
                        font.pixelSize: 13
                        wrapMode: Text.Wrap
                    }
                }
            }

            GoldButton {
                id: botonAnotar
                objectName: "anotar"
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 28
                text: "Anotar"
                icono: "add"
                MoxelToolTip { visible: botonAnotar.hovered; text: "Anotar un movimiento (Ctrl+N)" }
                leftPadding: 22
                rightPadding: 22
                onClicked: modelo.abrirSheet("")
            }
        }
    }

    FinanzasMovSheet {
        sheet: modelo.sheet
    }

    FinanzasPresupuestoDialogo {
        id: dialogoPresupuesto
        anchors.centerIn: parent
        onGuardar: (campo) => modelo.guardarPresupuesto(campo)
    }

    // Pushed by file: this screen is itself built by a Loader or pushed on another stack,
    // where a bound inline Component would refuse to load.
    Connections {
        target: modelo.editor
        // The signal may repeat a state already shown: only a change moves the stack.
        function onAbiertoChanged() {
            const mostrada = pila.depth > 1
            if (modelo.editor.abierto && !mostrada)
                pila.push(Qt.resolvedUrl(modelo.editor.asistente ? "FinanzasAsistente.qml" : "FinanzasAdmin.qml"),
                          { editor: modelo.editor })
            else if (!modelo.editor.abierto && mostrada)
                pila.pop()
        }
        function onAviso(texto: string) { avisoFinanzas.mostrar(texto, 4000, true) }
    }

    AvisoFlotante {
        id: avisoFinanzas
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
    }
}
