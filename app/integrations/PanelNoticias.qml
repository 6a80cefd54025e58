pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// The country of the headlines.
ColumnLayout {
    id: panel
    objectName: "panelNoticias"
    required property MoxelController controller
    required property string clave
    spacing: 14

    NoticiasPanel { id: modelo; controller: panel.controller }

    TextoPanel { Layout.fillWidth: true; text: "Selecciona tu país para que Moxel te presente el resumen de prensa y noticias destacadas en el momento que se lo pidas o en su resumen matutino." }
    Text { textFormat: Text.PlainText; text: "País para noticias:"; color: MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 13; font.weight: Font.DemiBold }
    Flow {
        Layout.fillWidth: true
        spacing: 8
        Repeater {
            model: modelo.paises
            delegate: Chip {
                required property string modelData
                texto: modelo.titulo(modelData)
                elegido: modelo.actual === modelData
                onPulsado: modelo.elegir(modelData)
            }
        }
    }
    NotaPanel { Layout.fillWidth: true; tono: MoxelTheme.success; texto: modelo.nota }
}
