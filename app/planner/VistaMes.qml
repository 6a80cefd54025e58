pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// _Mes: six weeks from the Monday on or before the 1st; each cell shows what fits.
ColumnLayout {
    id: mes
    required property PlannerModel modelo
    spacing: 4
    readonly property real anchoCelda: width / 7
    readonly property real altoCelda: Math.max(0, (height - 24) / 6)
    onAltoCeldaChanged: modelo.altoCelda = altoCelda

    Row {
        Repeater {
            model: ["LUN", "MAR", "MIÉ", "JUE", "VIE", "SÁB", "DOM"]
            delegate: Text {
                textFormat: Text.PlainText
                required property string modelData
                width: mes.anchoCelda
                horizontalAlignment: Text.AlignHCenter
                text: modelData
                color: MoxelTheme.textSecondary
                font.family: MoxelTheme.body
                font.pixelSize: 11
            }
        }
    }
    Grid {
        Layout.fillWidth: true
        Layout.fillHeight: true
        columns: 7
        Repeater {
            id: celdas
            model: mes.modelo.celdas
            // Arrows move a day or a week, Page Up and Page Down a month; the focus stays
            // on the same cell of the grid when the month changes under it.
            function enfocar(i: int) {
                const c = itemAt(Math.max(0, Math.min(count - 1, i)))
                if (c)
                    c.forceActiveFocus(Qt.TabFocusReason)
            }
            function cambiarMes(delta: int, i: int) {
                mes.modelo.mover(delta)
                enfocar(i)
            }
            delegate: Rectangle {
                id: celda
                required property int index
                required property date fecha
                required property int numero
                required property bool delMes
                required property bool esHoy
                required property var lineas
                required property string mas
                width: mes.anchoCelda
                height: mes.altoCelda
                color: "transparent"
                border.color: esHoy ? MoxelTheme.primary : "#14FFFFFF"
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: celda.fecha.toLocaleDateString(Idioma.locale, "dddd d 'de' MMMM")
                Accessible.description: celda.lineas.length > 0 ? celda.lineas.map(l => l.titulo).join(", ") + " " + celda.mas : ""
                Accessible.onPressAction: mes.modelo.elegirDia(celda.fecha)
                Keys.onReturnPressed: mes.modelo.elegirDia(celda.fecha)
                Keys.onEnterPressed: mes.modelo.elegirDia(celda.fecha)
                Keys.onSpacePressed: mes.modelo.elegirDia(celda.fecha)
                Keys.onLeftPressed: celdas.enfocar(index - 1)
                Keys.onRightPressed: celdas.enfocar(index + 1)
                Keys.onUpPressed: celdas.enfocar(index - 7)
                Keys.onDownPressed: celdas.enfocar(index + 7)
                Keys.onPressed: (evento) => {
                    if (evento.key === Qt.Key_PageUp || evento.key === Qt.Key_PageDown) {
                        celdas.cambiarMes(evento.key === Qt.Key_PageUp ? -1 : 1, index)
                        evento.accepted = true
                    }
                }
                // Inside the cell: the grid's clip would cut a ring drawn outside it.
                AnilloFoco { separacion: -2; radio: 2; visible: celda.activeFocus }
                clip: true
                Column {
                    anchors.fill: parent
                    anchors.margins: 4
                    spacing: 1
                    Text {
                        textFormat: Text.PlainText
                        height: 16
                        text: celda.numero
                        color: celda.esHoy ? MoxelTheme.primary : celda.delMes ? MoxelTheme.text : MoxelTheme.textFaint
                        font.family: MoxelTheme.body
                        font.pixelSize: 12
                        font.weight: celda.esHoy ? Font.Bold : Font.Normal
                    }
                    Repeater {
                        model: celda.lineas
                        delegate: Row {
                            required property var modelData
                            spacing: 4
                            height: 16
                            Rectangle { width: 6; height: 6; radius: 3; color: parent.modelData.color; anchors.verticalCenter: parent.verticalCenter }
                            Text {
                                width: celda.width - 20
                                text: parent.modelData.titulo
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                color: MoxelTheme.textSecondary
                                font.family: MoxelTheme.body
                                font.pixelSize: 11
                            }
                        }
                    }
                    Text {
                        textFormat: Text.PlainText
                        visible: celda.mas !== ""
                        height: 16
                        text: celda.mas
                        color: MoxelTheme.primary
                        font.family: MoxelTheme.body
                        font.pixelSize: 11
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    cursorShape: Qt.PointingHandCursor
                    onClicked: mes.modelo.elegirDia(celda.fecha)
                }
            }
        }
    }
}
