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
            model: mes.modelo.celdas
            delegate: Rectangle {
                id: celda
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
