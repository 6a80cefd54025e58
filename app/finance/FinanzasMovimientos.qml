pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// "Movimientos": the period's movements by day, narrowed by type and category.
MoxelCard {
    id: tarjeta
    objectName: "movimientos"
    required property FinanzasScreenModel modelo
    readonly property var m: modelo.movs
    readonly property var c: modelo.cats
    implicitHeight: columna.implicitHeight + 2 * padding

    ColumnLayout {
        id: columna
        width: parent.width
        spacing: 10

        SectionHeader {
            Layout.fillWidth: true
            title: "Movimientos"
            subtitle: tarjeta.m.subtitulo ?? ""
        }
        Flow {
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: [["todos", "Todos"], ["gasto", "Gastos"], ["ingreso", "Ingresos"]]
                delegate: Pill {
                    required property var modelData
                    label: modelData[1]
                    eleccion: true; elegido: tarjeta.modelo.filtroMov === modelData[0]
                    accionable: true; onClicked: tarjeta.modelo.elegirFiltro(modelData[0])
                }
            }
            Pill {
                objectName: "chipCategoria"
                visible: tarjeta.modelo.catSel !== ""
                label: tarjeta.c.catSelEtiqueta ?? ""
                icono: tarjeta.c.catSelIcono ?? ""
                cerrable: true
                tint: MoxelTheme.secondary
                accionable: true; onClicked: tarjeta.modelo.elegirCategoria(tarjeta.modelo.catSel)
            }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "movsVacio"
            visible: text !== ""
            Layout.fillWidth: true
            text: tarjeta.m.vacio ?? ""
            color: MoxelTheme.textSecondary
            font.family: MoxelTheme.body
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
        // A day of thousands of movements builds only the rows in sight.
        ListaAcotada {
            objectName: "listaMovimientos"
            Layout.fillWidth: true
            spacing: 10
            model: tarjeta.modelo.movimientos
            delegate: Item {
                id: fila
                required property bool esDia
                required property string texto
                required property string neto
                required property bool netoPositivo
                required property string id
                required property string detalle
                required property string icono
                required property color tinte
                required property bool voz
                required property string monto
                required property bool ingreso
                width: ListView.view.width
                implicitHeight: renglon.implicitHeight + (esDia ? 8 : 0)
                activeFocusOnTab: !fila.esDia
                Accessible.role: fila.esDia ? Accessible.StaticText : Accessible.Button
                Accessible.name: fila.texto + ", " + fila.monto
                Accessible.onPressAction: tarjeta.modelo.abrirSheet(fila.id)
                Keys.onReturnPressed: tarjeta.modelo.abrirSheet(fila.id)
                Keys.onEnterPressed: tarjeta.modelo.abrirSheet(fila.id)
                Keys.onSpacePressed: tarjeta.modelo.abrirSheet(fila.id)
                AnilloFoco { radio: 8; visible: fila.activeFocus }
                RowLayout {
                    id: renglon
                    y: fila.esDia ? 8 : 0
                    width: parent.width
                    spacing: 10
                    CategoriaIcono { visible: !fila.esDia; nombre: fila.icono; tint: fila.tinte; size: 34 }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 1
                        Text {
                            Layout.fillWidth: true
                            text: fila.texto
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: fila.esDia ? MoxelTheme.textSecondary : MoxelTheme.text
                            font.family: MoxelTheme.body
                            font.pixelSize: fila.esDia ? 13 : 14
                            font.weight: fila.esDia ? Font.DemiBold : Font.Normal
                        }
                        Text {
                            visible: !fila.esDia
                            Layout.fillWidth: true
                            text: fila.detalle
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: MoxelTheme.textFaint
                            font.family: MoxelTheme.body
                            font.pixelSize: 12
                        }
                    }
                    Icono { visible: !fila.esDia; nombre: fila.voz ? "mic" : "edit_note"; color: MoxelTheme.textFaint; tamano: 16 }
                    Text {
                        textFormat: Text.PlainText
                        text: fila.esDia ? fila.neto : fila.monto
                        color: fila.esDia ? (fila.netoPositivo ? MoxelTheme.success : MoxelTheme.textSecondary)
                                          : (fila.ingreso ? MoxelTheme.success : MoxelTheme.text)
                        font.family: MoxelTheme.body
                        font.pixelSize: fila.esDia ? 13 : 14
                        font.weight: Font.DemiBold
                    }
                }
                TapHandler {
                    enabled: !fila.esDia
                    onTapped: tarjeta.modelo.abrirSheet(fila.id)
                }
            }
        }
        TextLink {
            visible: text !== ""
            text: tarjeta.m.enlaceMas ?? ""
            onClicked: tarjeta.modelo.verMasOTodos()
        }
        TextLink {
            visible: text !== ""
            text: tarjeta.m.enlaceSoloDia ?? ""
            onClicked: tarjeta.modelo.verSoloDia()
        }
    }
}
