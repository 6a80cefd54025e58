pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// The store page: header, featured carousel, packs, and the searchable plugin grid.
Item {
    id: pagina
    objectName: "paginaTienda"
    required property MoxelController controller
    readonly property alias vista: vista
    signal abrirNotificaciones()
    signal abrirFinanzas()

    TiendaVista {
        id: vista
        controller: pagina.controller
        workspace: Servicios.workspace
        plugins: Servicios.plugins
        onAbrirPanel: (id) => hoja.abrirCon(id)
        onCerrarPanel: hoja.close()
        // A view asked for with the section.
        onPedidoBuscar: (texto) => {
            vista.filtro.busquedaAbierta = true
            buscador.text = texto
            desplazarLuego.start()
        }
        // The stack that shows it is still being built.
        onPedidoNotificaciones: notificacionesLuego.start()
        onPedidoPanel: (id, accion) => {
            if (accion === TiendaVista.Conectar)
                hoja.abrirConectando(id)
            else if (accion === TiendaVista.Desconectar)
                hoja.abrirDesconectando(id)
            else
                hoja.abrirCon(id)
        }
    }
    Component.onCompleted: {
        vista.abrir()
        vista.atenderPedido()
    }

    // What a requested view does once the page is laid out and on its stack.
    Timer {
        id: notificacionesLuego
        interval: 0
        onTriggered: pagina.abrirNotificaciones()
    }
    Timer {
        id: desplazarLuego
        interval: 0
        onTriggered: desplazable.contentY = plugins.y + 40
    }

    Flickable {
        id: desplazable
        objectName: "desplazableTienda"
        anchors.fill: parent
        contentHeight: columna.implicitHeight + 80
        clip: true
        ScrollBar.vertical: ScrollBar {}

        ColumnLayout {
            id: columna
            x: 40
            y: 40
            width: desplazable.width - 80
            spacing: 20

            // Header
            RowLayout {
                Layout.fillWidth: true
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        textFormat: Text.StyledText
                        text: "Moxel <font color=\"" + MoxelTheme.primary + "\">Store</font>"
                        color: MoxelTheme.text
                        font.family: MoxelTheme.display
                        font.pixelSize: 26
                        font.weight: Font.DemiBold
                    }
                    Text {
                        textFormat: Text.PlainText
                        text: "Personaliza, amplía y haz más con tu Moxel"
                        color: MoxelTheme.textSecondary
                        font.family: MoxelTheme.body
                        font.pixelSize: 14
                    }
                }
                Item { Layout.fillWidth: true }
                RoundButton {
                    id: botonBuscar
                    objectName: "botonBuscar"
                    flat: true
                    contentItem: Icono { nombre: vista.filtro.busquedaAbierta ? "close" : "search"; tamano: 24; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                    onClicked: {
                        vista.filtro.busquedaAbierta = !vista.filtro.busquedaAbierta
                        if (!vista.filtro.busquedaAbierta)
                            buscador.text = ""
                    }
                    Accessible.name: vista.filtro.busquedaAbierta ? "Cerrar búsqueda" : "Buscar"
                    MoxelToolTip { visible: botonBuscar.hovered; text: vista.filtro.busquedaAbierta ? "Cerrar búsqueda" : "Buscar (Ctrl+F)" }
                    AnilloFoco { radio: height / 2; visible: parent.visualFocus }
                }
            }

            CarruselTienda { Layout.fillWidth: true }

            SeccionTienda { Layout.fillWidth: true; titulo: "Packs para Moxel"; linea: "Skins, diseños, voces y experiencias completas" }
            RowLayout {
                Layout.fillWidth: true
                spacing: 20
                PackCard {
                    Layout.fillWidth: true
                    Layout.preferredWidth: (columna.width - 20) / 2
                    titulo: "Navidad"
                    descripcion: "Outfits, voces y ambientes especiales para la temporada."
                    imagen: "qrc:/qt/qml/Moxel/assets/store/banner_navidad.webp"
                    insignia: "Más popular"
                    iconos: ["checkroom", "record_voice_over", "celebration"]
                }
                PackCard {
                    Layout.fillWidth: true
                    Layout.preferredWidth: (columna.width - 20) / 2
                    titulo: "Geek"
                    descripcion: "Skins, voces y accesorios inspirados en la tecnología."
                    imagen: "qrc:/qt/qml/Moxel/assets/store/banner_geek.webp"
                    iconos: ["memory", "headphones", "sports_esports"]
                }
            }

            SeccionTienda { id: plugins; Layout.fillWidth: true; titulo: "Funciones y Plugins"; linea: "Herramientas y habilidades para tu Moxel" }

            ColumnLayout {
                Layout.fillWidth: true
                visible: vista.filtro.busquedaAbierta
                spacing: 12
                MoxelField {
                    id: buscador
                    objectName: "buscadorTienda"
                    Layout.fillWidth: true
                    etiqueta: "Buscar plugin (Google, Outlook, Clima...)"
                    onTextChanged: vista.filtro.consulta = text
                    onVisibleChanged: if (visible) forceActiveFocus(Qt.ShortcutFocusReason)
                }
                Shortcut {
                    sequence: "Ctrl+F"
                    onActivated: {
                        vista.filtro.busquedaAbierta = true
                        buscador.forceActiveFocus(Qt.ShortcutFocusReason)
                    }
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    Repeater {
                        model: vista.filtro.categorias
                        delegate: Chip {
                            required property string modelData
                            texto: modelData
                            elegido: vista.filtro.categoria === modelData
                            onPulsado: vista.filtro.categoria = modelData
                        }
                    }
                }
            }

            GridLayout {
                id: rejilla
                objectName: "rejillaTienda"
                Layout.fillWidth: true
                columns: vista.filtro.columnas(columna.width)
                columnSpacing: 10
                rowSpacing: 10
                visible: !vista.filtro.vacio
                Repeater {
                    model: vista.filtro
                    delegate: IntegracionCard {
                        Layout.fillWidth: true
                        Layout.preferredWidth: (rejilla.width - (rejilla.columns - 1) * 10) / rejilla.columns
                        Layout.fillHeight: true
                        onAbrir: hoja.abrirCon(clave)
                        onInstalar: vista.botonInstalar(clave)
                    }
                }
            }
            Text {
                textFormat: Text.PlainText
                visible: vista.filtro.vacio
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                topPadding: 30
                text: "No encontramos plugins con ese filtro"
                color: MoxelTheme.textFaint
                font.family: MoxelTheme.body
                font.pixelSize: 15
            }
        }
    }

    ModalAjustesIntegracion {
        id: hoja
        vista: vista
        controller: pagina.controller
        onAbrirNotificaciones: {
            close()
            pagina.abrirNotificaciones()
        }
        onAbrirFinanzas: {
            close()
            pagina.abrirFinanzas()
        }
        onMensaje: (texto) => aviso.mostrar(texto, 4000, false)
    }
    AvisoFlotante {
        id: aviso
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
    }
}
