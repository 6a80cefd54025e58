pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// The dashboard's files card: the latest files of the workspace folder.
MoxelCard {
    id: tarjeta
    RecientesModel {
        id: recientes
        workspace: Servicios.workspace
    }
    ColumnLayout {
        width: parent.width
        spacing: 12
        SectionHeader { Layout.fillWidth: true; title: "Archivos recientes"; subtitle: "Tu carpeta de trabajo de Moxel" }
        Text {
            visible: recientes.archivos.length === 0
            Layout.fillWidth: true
            Layout.topMargin: 12
            wrapMode: Text.WordWrap
            text: recientes.vacio
            color: MoxelTheme.textFaint
            font.family: MoxelTheme.body
            font.pixelSize: 14
        }
        Repeater {
            model: recientes.archivos
            delegate: Rectangle {
                id: fila
                required property var modelData
                Layout.fillWidth: true
                implicitHeight: 56
                radius: 12
                color: zona.hovered ? "#14FFFFFF" : "#0AFFFFFF"
                RowLayout {
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 12
                    SoftIcon { size: 34; Icono { anchors.centerIn: parent; nombre: fila.modelData.icono; tamano: 18; color: MoxelTheme.primary } }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text { Layout.fillWidth: true; elide: Text.ElideMiddle; text: fila.modelData.nombre; color: MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 14 }
                        Text { text: fila.modelData.cuando; color: MoxelTheme.textFaint; font.family: MoxelTheme.body; font.pixelSize: 12 }
                    }
                }
                HoverHandler { id: zona }
                TapHandler { onTapped: recientes.abrir(fila.modelData.ruta) }
            }
        }
        Item { Layout.fillHeight: true }
        TextLink { text: "Ver todos los archivos"; onClicked: DesktopNav.abrir("Archivos", {}) }
    }
}
