pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// The setup assistant: four questions, one after the other; "Omitir" saves at once.
Rectangle {
    id: pagina
    objectName: "finanzasAsistente"
    required property FinConfigEditor editor
    color: MoxelTheme.background

    ColumnLayout {
        width: Math.min(parent.width - 64, 640)
        x: (parent.width - width) / 2
        y: 40
        spacing: 20
        RowLayout {
            Layout.fillWidth: true
            ToolButton {
                id: atras
                visible: pagina.editor.paso > 0
                Accessible.name: "Atrás"
                background: Item { AnilloFoco { radio: 6; visible: atras.visualFocus } }
                contentItem: Icono { nombre: "arrow_back" }
                onClicked: pagina.editor.atras()
            }
            BarraProgreso {
                Layout.fillWidth: true
                value: (pagina.editor.paso + 1) / 4
            }
            TextLink {
                objectName: "omitir"
                text: "Omitir"
                enabled: !pagina.editor.ocupado
                onClicked: pagina.editor.guardar()
            }
        }
        Text {
            textFormat: Text.PlainText
            objectName: "pregunta"
            text: pagina.editor.pregunta
            color: MoxelTheme.text
            font.family: MoxelTheme.display
            font.pixelSize: 26
            font.weight: Font.DemiBold
        }
        StackLayout {
            Layout.fillWidth: true
            currentIndex: pagina.editor.paso
            FinanzasSueldo { editor: pagina.editor }
            FinanzasTopeMes { editor: pagina.editor }
            FinanzasPropias { editor: pagina.editor }
            FinanzasTopesCategoria { editor: pagina.editor }
        }
        GoldButton {
            Layout.fillWidth: true
            text: pagina.editor.paso < 3 ? "Seguir" : "Listo"
            cargando: pagina.editor.ocupado
            onClicked: pagina.editor.seguir()
        }
    }
}
