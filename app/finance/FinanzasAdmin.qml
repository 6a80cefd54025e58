pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// "Administrar finanzas": the same four parts on one page.
Rectangle {
    id: pagina
    objectName: "finanzasAdmin"
    required property FinConfigEditor editor
    color: MoxelTheme.background

    Flickable {
        anchors.fill: parent
        contentHeight: columna.implicitHeight + 80
        clip: true
        ColumnLayout {
            id: columna
            width: Math.min(parent.width - 64, 760)
            x: (parent.width - width) / 2
            y: 32
            spacing: 20
            PageHeader {
                Layout.fillWidth: true
                title: "Administrar finanzas"
                backVisible: true
                onBack: pagina.editor.cerrar()
            }
            SeccionAjustes { Layout.fillWidth: true; title: "Sueldo"; primera: true }
            FinanzasSueldo { Layout.fillWidth: true; editor: pagina.editor }
            SeccionAjustes { Layout.fillWidth: true; title: "Tope del mes" }
            FinanzasTopeMes { Layout.fillWidth: true; editor: pagina.editor }
            SeccionAjustes { Layout.fillWidth: true; title: "Categorías propias" }
            FinanzasPropias { Layout.fillWidth: true; editor: pagina.editor }
            SeccionAjustes { Layout.fillWidth: true; title: "Topes por categoría" }
            Text { textFormat: Text.PlainText; text: "Al mes"; color: MoxelTheme.textSecondary; font.family: MoxelTheme.body; font.pixelSize: 13 }
            FinanzasTopesCategoria { Layout.fillWidth: true; editor: pagina.editor }
            GoldButton {
                objectName: "guardarAdmin"
                Layout.fillWidth: true
                text: "Guardar"
                cargando: pagina.editor.ocupado
                onClicked: pagina.editor.guardar()
            }
        }
    }
}
