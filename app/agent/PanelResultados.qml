pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// The files a search found: pick one and open it, or show it in its folder.
Item {
    id: vista
    objectName: "panelResultados"
    required property PanelController panel
    property WorkspaceService workspace: null
    readonly property alias modelo: modelo

    PanelResultadosModel {
        id: modelo
        panel: vista.panel
        workspace: vista.workspace
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 14

        CabeceraPanel {
            Layout.fillWidth: true
            icono: "search"
            titulo: modelo.titulo
            subtitulo: modelo.consulta
            onCerrar: modelo.cerrar()
        }

        ListView {
            id: lista
            objectName: "listaResultados"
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
                required property string nombre
                required property string carpeta
                required property string icono
                required property bool abierto
                required property bool fueraDeMoxel
                required property bool seleccionado
                required property int tono

                width: lista.width - 8
                height: 60
                radius: 12
                color: seleccionado ? "#24C6A15B" : zona.hovered ? "#12FFFFFF" : "#0AFFFFFF"
                border.width: 1
                border.color: seleccionado ? "#99C6A15B" : "transparent"
                // Space picks the row, Enter opens it (as a double click); Up and Down
                // move along the list. The first row has the focus as the panel opens.
                focus: index === 0
                activeFocusOnTab: true
                Accessible.role: Accessible.ListItem
                Accessible.name: fila.nombre
                Accessible.description: fila.carpeta
                Accessible.selectable: true
                Accessible.selected: fila.seleccionado
                Accessible.onPressAction: modelo.abrirFila(fila.index)
                Keys.onSpacePressed: modelo.seleccionar(fila.index)
                Keys.onReturnPressed: modelo.abrirFila(fila.index)
                Keys.onEnterPressed: modelo.abrirFila(fila.index)
                Keys.onUpPressed: if (index > 0) nextItemInFocusChain(false).forceActiveFocus(Qt.TabFocusReason)
                Keys.onDownPressed: if (index < lista.count - 1) nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                AnilloFoco { radio: 12; visible: fila.activeFocus }

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 12
                    anchors.rightMargin: 14
                    spacing: 12
                    SoftIcon {
                        size: 36
                        tint: MoxelTheme.tinte(fila.tono)
                        Icono { anchors.centerIn: parent; nombre: fila.icono; tamano: 20; color: parent.tint }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            text: fila.nombre
                            color: MoxelTheme.text
                            font.family: MoxelTheme.body
                            font.pixelSize: 14
                            font.weight: fila.seleccionado ? Font.DemiBold : Font.Normal
                        }
                        Text {
                            textFormat: Text.PlainText
                            Layout.fillWidth: true
                            elide: Text.ElideMiddle
                            maximumLineCount: 1
                            text: fila.carpeta
                            color: MoxelTheme.textFaint
                            font.family: MoxelTheme.body
                            font.pixelSize: 12
                        }
                    }
                    Pill {
                        visible: fila.fueraDeMoxel
                        label: "fuera de Moxel"
                        tint: MoxelTheme.warning
                    }
                    Icono {
                        visible: fila.abierto
                        nombre: "check_circle"
                        tamano: 20
                        color: MoxelTheme.success
                    }
                }
                HoverHandler { id: zona }
                TapHandler {
                    onTapped: modelo.seleccionar(fila.index)
                    onDoubleTapped: modelo.abrirFila(fila.index)
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Item { Layout.fillWidth: true }
            BotonContorno {
                objectName: "botonAbrirCarpeta"
                text: "Abrir carpeta"
                icono: "folder_open"
                enabled: modelo.hayArchivos
                onClicked: modelo.abrirCarpeta()
            }
            GoldButton {
                objectName: "botonAbrir"
                text: "Abrir"
                Layout.preferredWidth: 130
                implicitHeight: 44
                enabled: modelo.hayArchivos
                onClicked: modelo.abrir()
            }
        }
    }
}
