pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// Items the robot offers to delete: the user marks some, or deletes them all.
Item {
    id: vista
    objectName: "panelBorrar"
    required property PanelController panel
    property MoxelController controller: null
    readonly property alias modelo: modelo

    PanelBorrarModel {
        id: modelo
        panel: vista.panel
        controller: vista.controller
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 14

        CabeceraPanel {
            Layout.fillWidth: true
            icono: "delete_outline"
            tinte: MoxelTheme.error
            titulo: modelo.titulo
            subtitulo: "Marca los que quieres borrar"
            onCerrar: modelo.cerrar()
        }

        ListView {
            id: lista
            objectName: "listaBorrar"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            focus: true
            spacing: 6
            model: modelo
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar { policy: lista.contentHeight > lista.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }
            delegate: Rectangle {
                id: fila
                required property int index
                required property string etiqueta
                required property string cuando
                required property string icono
                required property bool marcado
                required property bool borrado
                required property int tono

                width: lista.width - 8
                height: 60
                radius: 12
                color: fila.marcado && !fila.borrado ? "#1FEF5350" : zona.hovered && !fila.borrado ? "#12FFFFFF" : "#0AFFFFFF"
                border.width: 1
                border.color: fila.marcado && !fila.borrado ? "#80EF5350" : "transparent"
                focus: index === 0
                activeFocusOnTab: !fila.borrado
                Accessible.role: Accessible.CheckBox
                Accessible.name: fila.etiqueta
                Accessible.description: fila.cuando
                Accessible.checkable: true
                Accessible.checked: fila.marcado
                Accessible.onToggleAction: if (!fila.borrado) modelo.alternar(fila.index)
                Accessible.onPressAction: if (!fila.borrado) modelo.alternar(fila.index)
                Keys.onSpacePressed: if (!fila.borrado) modelo.alternar(fila.index)
                Keys.onReturnPressed: if (!fila.borrado) modelo.alternar(fila.index)
                Keys.onUpPressed: if (index > 0) nextItemInFocusChain(false).forceActiveFocus(Qt.TabFocusReason)
                Keys.onDownPressed: if (index < lista.count - 1) nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                AnilloFoco { radio: 12; visible: fila.activeFocus }
                opacity: fila.borrado ? 0.55 : 1

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 14
                    spacing: 12
                    Icono {
                        objectName: "casilla"
                        nombre: fila.marcado ? "check_box" : "check_box_outline_blank"
                        tamano: 24
                        color: fila.borrado ? MoxelTheme.textFaint : fila.marcado ? MoxelTheme.error : MoxelTheme.textSecondary
                    }
                    SoftIcon {
                        size: 34
                        tint: MoxelTheme.tinte(fila.tono)
                        Icono { anchors.centerIn: parent; nombre: fila.icono; tamano: 18; color: parent.tint }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            text: fila.etiqueta
                            font.strikeout: fila.borrado
                            color: MoxelTheme.text
                            font.family: MoxelTheme.body
                            font.pixelSize: 14
                        }
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            visible: text !== ""
                            elide: Text.ElideRight
                            text: fila.cuando
                            color: MoxelTheme.textFaint
                            font.family: MoxelTheme.body
                            font.pixelSize: 12
                        }
                    }
                    Pill {
                        visible: fila.borrado
                        label: "Borrado"
                        tint: MoxelTheme.textSecondary
                    }
                }
                HoverHandler { id: zona; enabled: !fila.borrado }
                TapHandler {
                    enabled: !fila.borrado
                    onTapped: modelo.alternar(fila.index)
                }
            }
        }

        Text {
            textFormat: Text.PlainText
            objectName: "errorBorrar"
            visible: modelo.error !== ""
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: modelo.error
            color: MoxelTheme.error
            font.family: MoxelTheme.body
            font.pixelSize: 13
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Item { Layout.fillWidth: true }
            BotonContorno {
                objectName: "botonBorrarTodos"
                text: modelo.textoBorrarTodos
                icono: "delete_sweep"
                enabled: modelo.puedeBorrarTodos
                onClicked: modelo.borrarTodos()
            }
            GoldButton {
                objectName: "botonBorrar"
                text: modelo.textoBorrar
                Layout.preferredWidth: 140
                implicitHeight: 44
                cargando: modelo.ocupado
                enabled: modelo.puedeBorrar
                onClicked: modelo.borrarMarcados()
            }
        }
    }
}
