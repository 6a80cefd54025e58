pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// One row of the ideas list: the spinner or the empty note, a day heading, an idea's
// card, or the closing "write one" button.
Item {
    id: fila
    required property int tipo // IdeasModel.Fila
    required property string dia
    required property string id
    required property string texto
    required property string tema
    required property bool porVoz
    required property string hora
    signal borrar(string id, string texto)
    signal escribir()

    implicitHeight: tipo === IdeasModel.FilaDia ? cabecera.implicitHeight + 12
                  : tipo === IdeasModel.FilaIdea ? tarjeta.implicitHeight
                  : tipo === IdeasModel.FilaPie ? pie.implicitHeight
                  : tipo === IdeasModel.FilaVacia ? vacia.implicitHeight + 24
                  : cargando.implicitHeight

    BusyIndicator {
        id: cargando
        objectName: "cargandoIdeas"
        anchors.horizontalCenter: parent.horizontalCenter
        visible: fila.tipo === IdeasModel.FilaCargando
        running: visible
    }
    ColumnLayout {
        id: vacia
        objectName: "ideasVacia"
        visible: fila.tipo === IdeasModel.FilaVacia
        y: 24
        width: parent.width
        spacing: 8
        Icono { Layout.alignment: Qt.AlignHCenter; nombre: "lightbulb"; tamano: 48; color: MoxelTheme.primary }
        Text {
            textFormat: Text.PlainText
            Layout.alignment: Qt.AlignHCenter
            text: "Todavía no hay ideas"
            color: MoxelTheme.text
            font.family: MoxelTheme.display
            font.pixelSize: 18
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: "Dile a Moxel \"anota que se me ocurrió…\" y la idea queda guardada sin que tengas que sacar el teléfono."
            color: MoxelTheme.textSecondary
            font.family: MoxelTheme.body
            font.pixelSize: 14
        }
    }
    ColumnLayout {
        id: pie
        visible: fila.tipo === IdeasModel.FilaPie
        width: parent.width
        spacing: 12
        GoldButton {
            id: botonEscribir
            objectName: "escribirIdea"
            MoxelToolTip { visible: botonEscribir.hovered; text: "Nueva idea (Ctrl+N)" }
            Layout.topMargin: 16
            text: "＋  Escribir una idea"
            onClicked: fila.escribir()
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            Layout.bottomMargin: 32
            wrapMode: Text.Wrap
            text: "Dile a Moxel \"anota que…\" y queda acá. No lleva hora ni suena: para eso están los recordatorios."
            color: MoxelTheme.textFaint
            font.family: MoxelTheme.body
            font.pixelSize: 13
        }
    }

    Text {
        id: cabecera
        textFormat: Text.PlainText
        visible: fila.tipo === IdeasModel.FilaDia
        anchors.bottom: parent.bottom
        text: fila.dia
        color: MoxelTheme.primary
        font.family: MoxelTheme.display
        font.pixelSize: 15
        font.weight: Font.DemiBold
    }
    MoxelCard {
        id: tarjeta
        objectName: "tarjetaIdea"
        visible: fila.tipo === IdeasModel.FilaIdea
        width: parent.width
        padding: 16
        RowLayout {
            width: tarjeta.width - 2 * tarjeta.padding
            spacing: 12
            Icono {
                Layout.alignment: Qt.AlignTop
                nombre: fila.porVoz ? "mic" : "sticky_note_2"
                color: MoxelTheme.primary
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 6
                Text {
                    Layout.fillWidth: true
                    text: fila.texto
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: MoxelTheme.text
                    font.family: MoxelTheme.body
                    font.pixelSize: 15
                }
                RowLayout {
                    spacing: 8
                    Text { textFormat: Text.PlainText; text: fila.hora; color: MoxelTheme.textFaint; font.family: MoxelTheme.body; font.pixelSize: 12 }
                    Pill { visible: fila.tema !== ""; label: fila.tema; tint: "#9C7BEA" }
                }
            }
            Icono {
                objectName: "borrarIdea"
                Layout.alignment: Qt.AlignTop
                nombre: "close"
                tamano: 18
                color: MoxelTheme.textFaint
                Accessible.role: Accessible.Button
                Accessible.name: "Borrar idea"
                Accessible.ignored: false
                activeFocusOnTab: true
                Accessible.onPressAction: fila.borrar(fila.id, fila.texto)
                Keys.onReturnPressed: fila.borrar(fila.id, fila.texto)
                Keys.onEnterPressed: fila.borrar(fila.id, fila.texto)
                Keys.onSpacePressed: fila.borrar(fila.id, fila.texto)
                AnilloFoco { radio: 4; visible: parent.activeFocus }
                TapHandler { onTapped: fila.borrar(fila.id, fila.texto) }
            }
        }
    }
}
