pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// The movement sheet, rising from the bottom: type, amount, description, category and
// date; "Guardar" waits for the service and keeps everything when it fails.
Drawer {
    id: hoja
    focus: true
    DevuelveFoco { popup: hoja }
    objectName: "movSheet"
    required property MovSheetModel sheet
    edge: Qt.BottomEdge
    width: Math.min(560, parent ? parent.width : 560)
    x: parent ? (parent.width - width) / 2 : 0
    height: Math.min(contenido.implicitHeight + 48, parent ? parent.height * 0.92 : 720)
    interactive: !sheet.ocupado
    visible: sheet.abierto
    onClosed: sheet.cerrar()
    // Every opening, new or edited: the amount is what the user came to type.
    onOpened: monto.forceActiveFocus()
    background: Rectangle { color: MoxelTheme.card; radius: 20; border.color: MoxelTheme.cardBorder }

    Flickable {
        anchors.fill: parent
        anchors.margins: 24
        contentHeight: contenido.implicitHeight
        clip: true
        ColumnLayout {
            id: contenido
            width: parent.width
            spacing: 14

            RowLayout {
                Layout.fillWidth: true
                Text {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: hoja.sheet.titulo
                    color: MoxelTheme.text
                    font.family: MoxelTheme.display
                    font.pixelSize: 20
                    font.weight: Font.DemiBold
                }
                Repeater {
                    model: [["gasto", "Gasto"], ["ingreso", "Ingreso"]]
                    delegate: Pill {
                        required property var modelData
                        label: modelData[1]
                        eleccion: true; elegido: hoja.sheet.tipo === modelData[0]
                        accionable: true; onClicked: hoja.sheet.tipo = modelData[0]
                    }
                }
            }

            CampoPesos {
                id: monto
                objectName: "montoSheet"
                Layout.fillWidth: true
                etiqueta: "0"
                Accessible.name: "Monto"
                // The sheet opens with the amount ready to type.
                focus: true
                text: hoja.sheet.monto
                font.pixelSize: 28
                color: hoja.sheet.ingreso ? MoxelTheme.success : MoxelTheme.text
                onTextEdited: hoja.sheet.monto = text
            }
            MoxelField {
                Layout.fillWidth: true
                etiqueta: hoja.sheet.pistaDescripcion
                Accessible.name: "Descripción"
                text: hoja.sheet.descripcion
                maximumLength: 60
                onTextEdited: hoja.sheet.descripcion = text
            }

            Text { textFormat: Text.PlainText; text: "Categoría"; color: MoxelTheme.textSecondary; font.family: MoxelTheme.body; font.pixelSize: 13 }
            Flow {
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: hoja.sheet.categorias
                    delegate: Rectangle {
                        id: chip
                        required property string clave
                        required property string etiqueta
                        required property string icono
                        required property color tinte
                        required property bool elegida
                        radius: 16
                        implicitHeight: 32
                        implicitWidth: filaChip.implicitWidth + 20
                        color: elegida ? Qt.rgba(tinte.r, tinte.g, tinte.b, 0.3) : MoxelTheme.field
                        border.color: elegida ? tinte : "transparent"
                        Row {
                            id: filaChip
                            anchors.centerIn: parent
                            spacing: 6
                            Icono { nombre: chip.icono; color: chip.tinte; tamano: 16 }
                            Text { text: chip.etiqueta; textFormat: Text.PlainText; color: MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 13 }
                        }
                        activeFocusOnTab: true
                        Accessible.role: Accessible.RadioButton
                        Accessible.name: chip.etiqueta
                        Accessible.onPressAction: hoja.sheet.categoria = chip.clave
                        Keys.onReturnPressed: hoja.sheet.categoria = chip.clave
                        Keys.onEnterPressed: hoja.sheet.categoria = chip.clave
                        Keys.onSpacePressed: hoja.sheet.categoria = chip.clave
                        Accessible.checkable: true
                        Accessible.checked: chip.elegida
                        Keys.onLeftPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.TabFocusReason)
                        Keys.onRightPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                        AnilloFoco { radio: 16; visible: parent.activeFocus }
                        TapHandler { onTapped: hoja.sheet.categoria = chip.clave }
                    }
                }
            }

            Text { textFormat: Text.PlainText; text: "Fecha"; color: MoxelTheme.textSecondary; font.family: MoxelTheme.body; font.pixelSize: 13 }
            RowLayout {
                spacing: 8
                Pill { label: "Hoy"; eleccion: true; elegido: hoja.sheet.diaElegido === 0; accionable: true; onClicked: hoja.sheet.elegirHoy() }
                Pill { objectName: "ayer"; label: "Ayer"; eleccion: true; elegido: hoja.sheet.diaElegido === 1; accionable: true; onClicked: hoja.sheet.elegirAyer() }
                Pill {
                    objectName: "otraFecha"
                    label: hoja.sheet.otraFecha
                    icono: "calendar_today"
                    eleccion: true; elegido: hoja.sheet.diaElegido === 2
                    accionable: true; onClicked: calendario.open()
                }
            }

            Text {
                textFormat: Text.PlainText
                visible: text !== ""
                text: hoja.sheet.error
                color: MoxelTheme.error
                font.family: MoxelTheme.body
                font.pixelSize: 14
            }
            RowLayout {
                Layout.fillWidth: true
                BotonBorrar {
                    objectName: "borrarSheet"
                    visible: !hoja.sheet.nuevo
                    enabled: !hoja.sheet.ocupado
                    text: "Borrar"
                    onClicked: confirmar.open()
                }
                Item { Layout.fillWidth: true }
                GoldButton {
                    objectName: "guardarSheet"
                    text: "Guardar"
                    icono: "check"
                    cargando: hoja.sheet.ocupado
                    onClicked: hoja.sheet.guardar()
                }
            }
        }
    }

    FinanzasCalendario {
        id: calendario
        anchors.centerIn: parent
        inicio: hoja.sheet.pickerInicio
        minimo: hoja.sheet.pickerMin
        maximo: hoja.sheet.pickerMax
        onElegido: (dia) => hoja.sheet.elegirDia(dia)
    }

    MoxelDialog {
        id: confirmar
        objectName: "confirmarBorrarMov"
        title: hoja.sheet.tituloBorrar
        icono: "delete"
        peligro: true
        contentItem: Text { text: "No se puede deshacer."; textFormat: Text.PlainText; color: MoxelTheme.textSecondary; font.family: MoxelTheme.body; font.pixelSize: 14 }
        footer: RowLayout {
            spacing: 8
            Item { Layout.fillWidth: true }
            TextLink { text: "Cancelar"; onClicked: confirmar.close() }
            BotonBorrar {
                objectName: "confirmarBorrarSheet"
                relleno: true
                text: "Borrar"
                Layout.rightMargin: 24
                Layout.bottomMargin: 20
                onClicked: {
                    confirmar.close();
                    hoja.sheet.borrar();
                }
            }
        }
    }
}
