pragma ComponentBehavior: Bound
import QtQml
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// One entry of the files view: icon square, name (and its folder when it lies outside
// the workspace), kind, time, size and the action menu.
Rectangle {
    id: fila
    required property ArchivosModel modelo
    required property int index
    required property string nombre
    required property string tipo
    required property string cuando
    required property string tamano
    required property string icono
    required property color tinte
    required property color fondo
    required property string carpetaFuera

    implicitHeight: carpetaFuera === "" ? 52 : 62
    radius: 10
    color: sobre.hovered ? "#14FFFFFF" : "transparent"

    HoverHandler { id: sobre }
    TapHandler { onTapped: fila.modelo.tocar(fila.index) }
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: fila.nombre
    Accessible.description: fila.tipo + ", " + fila.cuando
    Accessible.onPressAction: fila.modelo.tocar(fila.index)
    Keys.onReturnPressed: fila.modelo.tocar(fila.index)
    Keys.onEnterPressed: fila.modelo.tocar(fila.index)
    Keys.onSpacePressed: fila.modelo.tocar(fila.index)
    // The menu key, as a file manager has it.
    Keys.onMenuPressed: mas.clicked()
    AnilloFoco { radio: 10; visible: fila.activeFocus }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        spacing: 12
        RowLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 6
            spacing: 12
            Rectangle {
                width: 34; height: 34; radius: 9
                color: fila.fondo
                Icono { anchors.centerIn: parent; nombre: fila.icono; tamano: 18; color: fila.tinte }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text { Layout.fillWidth: true; text: fila.nombre; textFormat: Text.PlainText; elide: Text.ElideRight; color: MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 14 }
                Text { Layout.fillWidth: true; visible: fila.carpetaFuera !== ""; text: fila.carpetaFuera; textFormat: Text.PlainText; elide: Text.ElideMiddle; color: MoxelTheme.textFaint; font.family: MoxelTheme.body; font.pixelSize: 12 }
            }
        }
        Text { Layout.fillWidth: true; Layout.preferredWidth: 3; text: fila.tipo; textFormat: Text.PlainText; elide: Text.ElideRight; color: MoxelTheme.textSecondary; font.family: MoxelTheme.body; font.pixelSize: 13 }
        Text { textFormat: Text.PlainText; Layout.fillWidth: true; Layout.preferredWidth: 3; text: fila.cuando; color: MoxelTheme.textSecondary; font.family: MoxelTheme.body; font.pixelSize: 13 }
        Text { textFormat: Text.PlainText; Layout.fillWidth: true; Layout.preferredWidth: 2; text: fila.tamano; color: MoxelTheme.textSecondary; font.family: MoxelTheme.body; font.pixelSize: 13 }
        ToolButton {
            id: mas
            Layout.preferredWidth: 40
            Accessible.name: "Más acciones"
            Accessible.description: fila.nombre
            background: Rectangle { radius: 8; color: mas.hovered ? "#14FFFFFF" : "transparent"; AnilloFoco { radio: 8; visible: mas.visualFocus } }
            contentItem: Icono { nombre: "more_vert"; horizontalAlignment: Text.AlignHCenter; color: MoxelTheme.textSecondary }
            onClicked: {
                menu.entradas = fila.modelo.menu(fila.index)
                menu.open()
            }
            MoxelMenu {
                id: menu
                property var entradas: []
                Instantiator {
                    model: menu.entradas
                    delegate: MoxelMenuItem {
                        id: item
                        required property var modelData
                        text: modelData.texto
                        peligro: item.modelData.rojo === true
                        onTriggered: fila.modelo.accion(fila.index, item.modelData.accion)
                    }
                    onObjectAdded: (i, objeto) => menu.insertItem(i, objeto)
                    onObjectRemoved: (i, objeto) => menu.removeItem(objeto)
                }
            }
        }
    }
}
