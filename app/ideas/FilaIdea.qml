pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// One row of the ideas list: a day heading or an idea's card.
Item {
    id: fila
    required property string tipo
    required property string dia
    required property string id
    required property string texto
    required property string tema
    required property bool porVoz
    required property string hora
    signal borrar(string id, string texto)

    implicitHeight: tipo === "dia" ? cabecera.implicitHeight + 12 : tarjeta.implicitHeight

    Text {
        id: cabecera
        visible: fila.tipo === "dia"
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
        visible: fila.tipo === "idea"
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
                    wrapMode: Text.WordWrap
                    color: MoxelTheme.text
                    font.family: MoxelTheme.body
                    font.pixelSize: 15
                }
                RowLayout {
                    spacing: 8
                    Text { text: fila.hora; color: MoxelTheme.textFaint; font.family: MoxelTheme.body; font.pixelSize: 12 }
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
                TapHandler { onTapped: fila.borrar(fila.id, fila.texto) }
            }
        }
    }
}
