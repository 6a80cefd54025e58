pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// "En qué se va" / "De dónde entra": a stacked bar and one row per category; a click
// narrows the movement list to it.
MoxelCard {
    id: tarjeta
    objectName: "categorias"
    required property FinanzasScreenModel modelo
    readonly property var c: modelo.cats
    visible: c.mostrar
    implicitHeight: columna.implicitHeight + 2 * padding

    ColumnLayout {
        id: columna
        width: parent.width
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            SectionHeader {
                Layout.fillWidth: true
                title: tarjeta.c.titulo ?? ""
                subtitle: "Toca una categoría para ver sus movimientos"
            }
            Repeater {
                model: [["gasto", "Gastos"], ["ingreso", "Ingresos"]]
                delegate: Pill {
                    required property var modelData
                    label: modelData[1]
                    eleccion: true; elegido: tarjeta.modelo.tipoCats === modelData[0]
                    accionable: true; onClicked: tarjeta.modelo.elegirTipoCats(modelData[0])
                }
            }
        }
        Text {
            textFormat: Text.PlainText
            visible: text !== ""
            text: tarjeta.c.vacio ?? ""
            color: MoxelTheme.textSecondary
            font.family: MoxelTheme.body
            font.pixelSize: 14
        }
        Row {
            Layout.fillWidth: true
            height: 10
            visible: tarjeta.modelo.categorias.cuantos > 0
            Repeater {
                model: tarjeta.modelo.categorias
                delegate: Rectangle {
                    id: segmento
                    required property real fraccion
                    required property color tinte
                    width: parent.width * fraccion
                    height: 10
                    color: segmento.tinte
                }
            }
        }
        Repeater {
            model: tarjeta.modelo.categorias
            delegate: RowLayout {
                id: fila
                required property string clave
                required property string etiqueta
                required property string icono
                required property color tinte
                required property string monto
                required property real fraccion
                required property string detalle
                required property bool elegida
                Layout.fillWidth: true
                spacing: 12
                CategoriaIcono {
                    nombre: fila.icono
                    tint: fila.tinte
                    // The row is a layout: its ring hangs from here.
                    AnilloFoco { objetivo: fila; radio: 8; visible: fila.activeFocus }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    RowLayout {
                        Layout.fillWidth: true
                        Text { text: fila.etiqueta; textFormat: Text.PlainText; color: MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 14; font.weight: fila.elegida ? Font.Bold : Font.Normal }
                        Item { Layout.fillWidth: true }
                        Text { textFormat: Text.PlainText; text: fila.monto; color: MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 14; font.weight: Font.DemiBold }
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: 4
                        radius: 2
                        color: "#1AFFFFFF"
                        Rectangle { width: parent.width * fila.fraccion; height: 4; radius: 2; color: fila.tinte }
                    }
                    Text { textFormat: Text.PlainText; text: fila.detalle; color: MoxelTheme.textFaint; font.family: MoxelTheme.body; font.pixelSize: 12 }
                }
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: fila.etiqueta + ", " + fila.monto
                Accessible.onPressAction: tarjeta.modelo.elegirCategoria(fila.clave)
                Keys.onReturnPressed: tarjeta.modelo.elegirCategoria(fila.clave)
                Keys.onEnterPressed: tarjeta.modelo.elegirCategoria(fila.clave)
                Keys.onSpacePressed: tarjeta.modelo.elegirCategoria(fila.clave)
                TapHandler { onTapped: tarjeta.modelo.elegirCategoria(fila.clave) }
            }
        }
    }
}
