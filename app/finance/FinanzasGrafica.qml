pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Shapes
import Moxel

// Bars per day (or month): expense gold (faint in the future), income green beside it
// only where there is some. Heights come from the view-model; a click selects a column.
MoxelCard {
    id: tarjeta
    objectName: "grafica"
    required property FinanzasScreenModel modelo
    readonly property var g: modelo.grafica
    visible: g.mostrar
    implicitHeight: columna.implicitHeight + 2 * padding

    ColumnLayout {
        id: columna
        width: parent.width
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            Text {
                text: tarjeta.g.conPunto ? tarjeta.g.punto : (tarjeta.g.titulo ?? "")
                textFormat: Text.PlainText
                color: MoxelTheme.text
                font.family: MoxelTheme.display
                font.pixelSize: 16
                font.weight: Font.DemiBold
            }
            Item { Layout.fillWidth: true }
            Text {
                textFormat: Text.PlainText
                text: tarjeta.g.conPunto ? tarjeta.g.puntoGasto : "Gastos"
                color: MoxelTheme.primary
                font.family: MoxelTheme.body
                font.pixelSize: 13
            }
            Text {
                textFormat: Text.PlainText
                text: tarjeta.g.conPunto ? tarjeta.g.puntoIngreso : "Ingresos"
                color: MoxelTheme.success
                font.family: MoxelTheme.body
                font.pixelSize: 13
            }
        }

        Row {
            id: barras
            Layout.fillWidth: true
            height: 120 + 18
            readonly property real ancho: width / Math.max(1, tarjeta.modelo.columnas.cuantos)
            Repeater {
                model: tarjeta.modelo.columnas
                delegate: Item {
                    id: col
                    required property int index
                    required property string etiqueta
                    required property bool etiquetaVisible
                    required property real altoGasto
                    required property real altoIngreso
                    required property bool hayIngreso
                    required property bool futuro
                    required property real opacidad
                    width: barras.ancho
                    height: barras.height
                    // 3 parts expense, 2 parts income, the rest air.
                    readonly property real parte: width * 0.8 / 5
                    Shape {
                        anchors.fill: parent
                        opacity: col.opacidad
                        ShapePath {
                            strokeWidth: -1
                            fillColor: col.futuro ? "#40C6A15B" : MoxelTheme.primary
                            startX: col.width * 0.1; startY: 120
                            PathLine { x: col.width * 0.1 + 3 * col.parte; y: 120 }
                            PathLine { x: col.width * 0.1 + 3 * col.parte; y: 120 - col.altoGasto }
                            PathLine { x: col.width * 0.1; y: 120 - col.altoGasto }
                            PathLine { x: col.width * 0.1; y: 120 }
                        }
                        ShapePath {
                            strokeWidth: -1
                            fillColor: col.hayIngreso ? MoxelTheme.success : "transparent"
                            startX: col.width * 0.1 + 3 * col.parte; startY: 120
                            PathLine { x: col.width * 0.1 + 5 * col.parte; y: 120 }
                            PathLine { x: col.width * 0.1 + 5 * col.parte; y: 120 - col.altoIngreso }
                            PathLine { x: col.width * 0.1 + 3 * col.parte; y: 120 - col.altoIngreso }
                            PathLine { x: col.width * 0.1 + 3 * col.parte; y: 120 }
                        }
                    }
                    Text {
                        visible: col.etiquetaVisible
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 122
                        text: col.etiqueta
                        textFormat: Text.PlainText
                        color: MoxelTheme.textFaint
                        font.family: MoxelTheme.body
                        font.pixelSize: 10
                    }
                    activeFocusOnTab: true
                    Accessible.role: Accessible.Button
                    Accessible.name: col.etiqueta
                    Accessible.onPressAction: tarjeta.modelo.elegirPunto(col.index)
                    Keys.onReturnPressed: tarjeta.modelo.elegirPunto(col.index)
                    Keys.onEnterPressed: tarjeta.modelo.elegirPunto(col.index)
                    Keys.onSpacePressed: tarjeta.modelo.elegirPunto(col.index)
                    Keys.onLeftPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.TabFocusReason)
                    Keys.onRightPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                    AnilloFoco { radio: 4; visible: parent.activeFocus }
                    TapHandler { onTapped: tarjeta.modelo.elegirPunto(col.index) }
                }
            }
        }
    }
}
