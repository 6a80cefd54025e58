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
        RowLayout {
            Layout.fillWidth: true
            SectionHeader { Layout.fillWidth: true; title: "Archivos recientes"; subtitle: "Workspace de Moxel" }
            BotonContorno { text: recientes.gestor; icono: "folder_open"; onClicked: recientes.revelarRaiz() }
        }
        Text {
            visible: recientes.cuantos === 0
            Layout.fillWidth: true
            Layout.topMargin: 12
            wrapMode: Text.Wrap
            text: recientes.vacio
            textFormat: Text.PlainText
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
                required property string tamano
                required property color tinte
                required property color fondo
                Layout.fillWidth: true
                implicitHeight: 56
                radius: 12
                color: zona.hovered ? "#14FFFFFF" : "#0AFFFFFF"
                // A clickable row is a control: Tab reaches it, Enter and Space open it. A
                // click does not focus it, so the ring shows for keyboard focus only.
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: fila.nombre
                Accessible.description: fila.cuando
                Accessible.onPressAction: recientes.abrir(fila.ruta)
                Keys.onReturnPressed: recientes.abrir(fila.ruta)
                Keys.onEnterPressed: recientes.abrir(fila.ruta)
                Keys.onSpacePressed: recientes.abrir(fila.ruta)
                AnilloFoco { radio: 12; visible: fila.activeFocus }
                RowLayout {
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 12
                    Rectangle {
                        width: 34; height: 34; radius: 9
                        color: fila.fondo
                        Icono { anchors.centerIn: parent; nombre: fila.icono; tamano: 18; color: fila.tinte }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text { textFormat: Text.PlainText; Layout.fillWidth: true; elide: Text.ElideMiddle; text: fila.nombre; color: MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 14 }
                        Text { textFormat: Text.PlainText; text: fila.cuando; color: MoxelTheme.textFaint; font.family: MoxelTheme.body; font.pixelSize: 12 }
                    }
                    Text { textFormat: Text.PlainText; text: fila.tamano; color: MoxelTheme.textSecondary; font.family: MoxelTheme.body; font.pixelSize: 12 }
                }
                HoverHandler { id: zona }
                TapHandler { onTapped: recientes.abrir(fila.ruta) }
            }
        }
        Item { Layout.fillHeight: true }
        TextLink { text: "Ver todos los archivos"; onClicked: DesktopNav.abrir("Archivos", {}) }
    }
}
