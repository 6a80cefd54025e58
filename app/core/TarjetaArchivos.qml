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
            visible: recientes.cuantos === 0
            Layout.fillWidth: true
            Layout.topMargin: 12
            wrapMode: Text.WordWrap
            text: recientes.vacio
            color: MoxelTheme.textFaint
            font.family: MoxelTheme.body
            font.pixelSize: 14
        }
        Repeater {
            model: recientes
            delegate: Rectangle {
                id: fila
                required property string nombre
                required property string icono
                required property string cuando
                required property string ruta
                Layout.fillWidth: true
                implicitHeight: 56
                radius: 12
                color: zona.hovered ? "#14FFFFFF" : "#0AFFFFFF"
                RowLayout {
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 12
                    SoftIcon { size: 34; Icono { anchors.centerIn: parent; nombre: fila.icono; tamano: 18; color: MoxelTheme.primary } }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text { Layout.fillWidth: true; elide: Text.ElideMiddle; text: fila.nombre; color: MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 14 }
                        Text { text: fila.cuando; color: MoxelTheme.textFaint; font.family: MoxelTheme.body; font.pixelSize: 12 }
                    }
                }
                HoverHandler { id: zona }
                TapHandler { onTapped: recientes.abrir(fila.ruta) }
            }
        }
        Item { Layout.fillHeight: true }
        TextLink { text: "Ver todos los archivos"; onClicked: DesktopNav.abrir("Archivos", {}) }
    }
}
