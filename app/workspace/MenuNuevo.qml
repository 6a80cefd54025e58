pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// The "Nuevo" menu: one entry per template, dividers after the plain text and the CSV.
Popup {
    id: menu
    objectName: "menuNuevo"
    property var plantillas: []
    signal elegida(string id)

    focus: true
    DevuelveFoco { popup: menu }

    width: 340
    padding: 6
    // Kept inside the window: on a short one the list scrolls instead of running off it.
    margins: 12
    background: Rectangle { color: MoxelTheme.card; radius: 12; border.color: MoxelTheme.cardBorder }
    contentItem: Flickable {
        id: desplazar
        function ensureVisible(item: Item) {
            const p = item.mapToItem(lista, 0, 0)
            if (p.y < contentY)
                contentY = p.y
            else if (p.y + item.height > contentY + height)
                contentY = p.y + item.height - height
        }
        implicitWidth: lista.implicitWidth
        implicitHeight: lista.implicitHeight
        contentHeight: lista.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
        Column {
            id: lista
            Repeater {
                model: menu.plantillas
                delegate: Column {
                    id: entrada
                    required property var modelData
                    required property int index
                    width: 328
                    Rectangle {
                        width: parent.width
                        height: 44
                        radius: 8
                        color: sobre.hovered ? "#14FFFFFF" : "transparent"
                        activeFocusOnTab: true
                        // The first entry has the focus as the menu opens.
                        focus: entrada.index === 0
                        Accessible.role: Accessible.MenuItem
                        Accessible.name: entrada.modelData.nombre
                        Accessible.description: entrada.modelData.descripcion
                        Accessible.onPressAction: elegir()
                        function elegir() {
                            menu.close()
                            menu.elegida(entrada.modelData.id)
                        }
                        Keys.onReturnPressed: elegir()
                        Keys.onEnterPressed: elegir()
                        Keys.onSpacePressed: elegir()
                        Keys.onUpPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.TabFocusReason)
                        Keys.onDownPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                        onActiveFocusChanged: if (activeFocus) desplazar.ensureVisible(this)
                        AnilloFoco { radio: 8; separacion: -1; visible: parent.activeFocus }
                        HoverHandler { id: sobre }
                        TapHandler {
                            onTapped: {
                                menu.close()
                                menu.elegida(entrada.modelData.id)
                            }
                        }
                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: 10
                            anchors.rightMargin: 10
                            spacing: 12
                            // A box of its own, so that every label starts at the same place.
                            Icono {
                                Layout.preferredWidth: 24
                                horizontalAlignment: Text.AlignHCenter
                                nombre: entrada.modelData.icono
                                tamano: 20
                                color: entrada.modelData.color
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 1
                                Text { textFormat: Text.PlainText; Layout.fillWidth: true; text: entrada.modelData.nombre; color: MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 14 }
                                Text {
                                    textFormat: Text.PlainText
                                    Layout.fillWidth: true
                                    text: entrada.modelData.descripcion
                                    color: entrada.modelData.requiereModelo ? MoxelTheme.warning : MoxelTheme.textFaint
                                    font.family: MoxelTheme.body
                                    font.pixelSize: 12
                                }
                            }
                        }
                    }
                    Rectangle { visible: entrada.modelData.divisor; width: parent.width; height: 1; color: MoxelTheme.cardBorder }
                }
            }
        }
    }
}
