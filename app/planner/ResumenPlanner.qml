pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// The summary column: counters, the next reminders (_Proximas) and Moxel's suggestions.
Item {
    id: resumen
    required property PlannerModel modelo
    signal verTodo()

    Column {
        id: arriba
        width: resumen.width
        spacing: 14

        Row {
            id: contadores
            width: parent.width
            spacing: 10
            Repeater {
                model: [
                    { "n": resumen.modelo.eventosHoy, "t": "Eventos hoy", "i": "event", "c": "#5B9BF0" },
                    { "n": resumen.modelo.pendientes, "t": "Pendientes", "i": "notifications", "c": "#C6A15B" },
                    { "n": resumen.modelo.rutinas, "t": "Rutinas", "i": "repeat", "c": "#3DB87A" }
                ]
                delegate: Rectangle {
                    id: contador
                    required property var modelData
                    readonly property color tinte: modelData.c
                    width: (contadores.width - 20) / 3
                    height: 104
                    radius: MoxelTheme.radius
                    color: MoxelTheme.card
                    border.color: MoxelTheme.cardBorder
                    Column {
                        x: 12; y: 12
                        spacing: 4
                        Rectangle {
                            width: 30; height: 30; radius: 15
                            color: Qt.rgba(contador.tinte.r, contador.tinte.g, contador.tinte.b, 0.18)
                            Icono { anchors.centerIn: parent; nombre: contador.modelData.i; tamano: 16; color: contador.tinte }
                        }
                        Text { textFormat: Text.PlainText; text: contador.modelData.n; color: MoxelTheme.text; font.family: MoxelTheme.display; font.pixelSize: 22; font.weight: Font.DemiBold }
                        Text { textFormat: Text.PlainText; text: contador.modelData.t; color: MoxelTheme.textSecondary; font.family: MoxelTheme.body; font.pixelSize: 12 }
                    }
                }
            }
        }

        Rectangle {
            objectName: "proximas"
            width: parent.width
            height: listaProximas.implicitHeight + 28
            radius: MoxelTheme.radius
            color: MoxelTheme.card
            border.color: MoxelTheme.cardBorder
            ColumnLayout {
                id: listaProximas
                x: 14; y: 14
                width: parent.width - 28
                spacing: 8
                RowLayout {
                    Layout.fillWidth: true
                    Text { textFormat: Text.PlainText; Layout.fillWidth: true; text: "Próximas actividades"; color: MoxelTheme.text; font.family: MoxelTheme.display; font.pixelSize: 15; font.weight: Font.DemiBold }
                    TextLink { visible: resumen.modelo.verTodo; text: "Ver todo"; onClicked: resumen.verTodo() }
                }
                Text {
                    textFormat: Text.PlainText
                    visible: resumen.modelo.proximas.cuantos === 0
                    text: "Nada pendiente."
                    color: MoxelTheme.textSecondary
                    font.family: MoxelTheme.body
                    font.pixelSize: 13
                }
                Repeater {
                    model: resumen.modelo.proximas
                    delegate: RowLayout {
                        id: fila
                        required property string clave
                        required property string titulo
                        required property string linea
                        required property color tinte
                        required property string icono
                        required property bool activo
                        Layout.fillWidth: true
                        opacity: fila.activo ? 1 : 0.5
                        spacing: 10
                        Rectangle {
                            width: 34; height: 34; radius: 17
                            color: Qt.rgba(fila.tinte.r, fila.tinte.g, fila.tinte.b, 0.18)
                            Icono { anchors.centerIn: parent; nombre: fila.icono; tamano: 16; color: fila.tinte }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0
                            Text { Layout.fillWidth: true; text: fila.titulo; textFormat: Text.PlainText; elide: Text.ElideRight; color: MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 13 }
                            Text { text: fila.linea; textFormat: Text.PlainText; color: MoxelTheme.textSecondary; font.family: MoxelTheme.body; font.pixelSize: 12 }
                        }
                        Switch {
                            Accessible.name: fila.titulo
                            checked: fila.activo
                            onToggled: resumen.modelo.alternarProxima(fila.clave, checked)
                        }
                        ChipPlanner {
                            icono: "more_vert"
                            nombre: "Más acciones"
                            onClicked: menu.open()
                            MoxelMenu {
                                id: menu
                                MoxelMenuItem { text: "Eliminar"; peligro: true; onTriggered: resumen.modelo.eliminarProxima(fila.clave) }
                            }
                        }
                    }
                }
            }
        }
    }

    // The recommendations; nothing at all when none is current.
    Item {
        anchors.top: arriba.bottom
        anchors.topMargin: 14
        anchors.bottom: parent.bottom
        width: resumen.width
        visible: resumen.modelo.recos.cuantos > 0
        ListView {
            id: lista
            objectName: "recomendaciones"
            anchors.fill: parent
            clip: true
            spacing: 14
            model: resumen.modelo.recos
            // Cards whose top edge lies below the bottom edge less 30 px, counted from
            // the model: the cards after the one at that line (those not made yet
            // included). Counted again whenever the rows, their heights or the view move.
            property int ocultas: 0
            function contarOcultas() {
                if (count === 0 || !visible) {
                    ocultas = 0
                    return
                }
                forceLayout()
                const linea = contentY + height - 30
                const x = width / 2
                // The line may fall in the gap between two cards: the one above it counts.
                let i = indexAt(x, linea)
                if (i < 0)
                    i = indexAt(x, linea - spacing)
                if (i >= 0)
                    ocultas = count - 1 - i
                else
                    ocultas = linea < originY ? count : 0
            }
            // Rows are laid out on the next polish: counted once the event loop is back.
            Timer { id: recontar; interval: 0; onTriggered: lista.contarOcultas() }
            onCountChanged: recontar.restart()
            onContentYChanged: contarOcultas()
            onContentHeightChanged: recontar.restart()
            onHeightChanged: recontar.restart()
            onVisibleChanged: recontar.restart()
            Connections {
                target: resumen.modelo.recos
                function onModelReset() { recontar.restart() }
                function onDataChanged() { recontar.restart() }
            }
            delegate: MoxelCard {
                id: tarjeta
                required property string etiqueta
                required property string texto
                required property color tinte
                width: lista.width
                padding: 14
                borderColor: Qt.rgba(tinte.r, tinte.g, tinte.b, 0.5)
                RowLayout {
                    width: parent.width
                    spacing: 10
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 6
                        RowLayout {
                            Icono { nombre: "auto_awesome"; tamano: 16; color: tarjeta.tinte }
                            Text { textFormat: Text.PlainText; text: "Moxel te recomienda"; color: MoxelTheme.textSecondary; font.family: MoxelTheme.body; font.pixelSize: 12 }
                        }
                        Pill { label: tarjeta.etiqueta; tint: tarjeta.tinte }
                        Text { Layout.fillWidth: true; text: tarjeta.texto; textFormat: Text.PlainText; wrapMode: Text.Wrap; color: MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 13 }
                    }
                    RobotFigure { size: 72; Layout.preferredWidth: 72; Layout.preferredHeight: 72 }
                }
            }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "masAbajo"
            visible: lista.ocultas > 0
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            text: lista.ocultas === 1 ? "y 1 más ↓" : "y " + lista.ocultas + " más ↓"
            color: MoxelTheme.primary
            font.family: MoxelTheme.body
            font.pixelSize: 13
            font.weight: Font.DemiBold
            activeFocusOnTab: true
            Accessible.role: Accessible.Button
            Accessible.name: text
            Accessible.onPressAction: desliza.start()
            Keys.onReturnPressed: desliza.start()
            Keys.onEnterPressed: desliza.start()
            Keys.onSpacePressed: desliza.start()
            AnilloFoco { radio: 4; visible: parent.activeFocus }
            MouseArea {
                anchors.fill: parent
                onClicked: desliza.start()
            }
        }
        NumberAnimation {
            id: desliza
            target: lista
            property: "contentY"
            to: Math.min(lista.contentY + lista.height * 0.8, Math.max(0, lista.contentHeight - lista.height))
            duration: 350
            easing.type: Easing.OutCubic
        }
    }
}
