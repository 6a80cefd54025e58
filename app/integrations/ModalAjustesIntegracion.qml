pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// The bottom sheet with an entry's settings: at most 85 % of the window high and 560
// wide, its panel scrollable, "Desinstalar" while installed.
Popup {
    id: hoja
    focus: true
    DevuelveFoco { popup: hoja }
    objectName: "hojaIntegracion"
    required property TiendaVista vista
    required property MoxelController controller
    property var entrada: ({})
    signal abrirNotificaciones()
    signal abrirFinanzas()
    // A message to show once the sheet is closed.
    signal mensaje(string texto)

    function abrirCon(clave: string) { abrirConPropiedades(clave, false, false) }
    // A calendar entry's sheet with "Conectar cuenta de …" pressed once its accounts are
    // read, or its first account's "Desconectar".
    function abrirConectando(clave: string) { abrirConPropiedades(clave, true, false) }
    function abrirDesconectando(clave: string) { abrirConPropiedades(clave, false, true) }
    function abrirConPropiedades(clave: string, conectar: bool, desconectar: bool) {
        entrada = vista.entrada(clave)
        if (entrada.nombre === undefined)
            return
        const propiedades = { controller: hoja.controller, clave: clave }
        if (entrada.panel === Tienda.Notificaciones)
            propiedades.vista = hoja.vista
        const calendario = entrada.panel === Tienda.CalendarioGoogle || entrada.panel === Tienda.CalendarioOutlook
        if (calendario) {
            propiedades.outlook = entrada.panel === Tienda.CalendarioOutlook
            propiedades.conectarAlCargar = conectar
            propiedades.desconectarAlCargar = desconectar
        }
        if (entrada.panel === Tienda.CorreoWeb || entrada.panel === Tienda.AppleMail || entrada.panel === Tienda.Workspace)
            propiedades.tipo = entrada.panel
        contenido.setSource(archivoDe(entrada.panel), propiedades)
        open()
    }
    function archivoDe(panel: int): string {
        switch (panel) {
        case Tienda.CalendarioGoogle:
        case Tienda.CalendarioOutlook: return "PanelCalendario.qml"
        case Tienda.Clima: return "PanelClima.qml"
        case Tienda.Noticias: return "PanelNoticias.qml"
        case Tienda.Notificaciones: return "PanelNotificaciones.qml"
        case Tienda.Finanzas: return "PanelFinanzas.qml"
        case Tienda.Musica: return "PanelMusica.qml"
        case Tienda.CalendarioMovil: return "PanelCalendarioMovil.qml"
        default: return "PanelDeOtraArea.qml"
        }
    }

    modal: true
    dim: true
    width: Math.min(560, parent ? parent.width : 560)
    height: Math.min(implicitHeight, (parent ? parent.height : 720) * 0.85)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 0
    onClosed: contenido.source = ""
    enter: Transition { NumberAnimation { property: "y"; from: hoja.parent ? hoja.parent.height : 0; duration: 180; easing.type: Easing.OutCubic } }

    background: Rectangle {
        color: MoxelTheme.card
        radius: 24
        border.color: MoxelTheme.cardBorder
        // Square bottom corners: the sheet sits on the window's edge.
        Rectangle { anchors.left: parent.left; anchors.right: parent.right; anchors.bottom: parent.bottom; height: 24; color: MoxelTheme.card }
    }

    contentItem: ColumnLayout {
        spacing: 0
        Rectangle { Layout.alignment: Qt.AlignHCenter; Layout.topMargin: 10; implicitWidth: 44; implicitHeight: 5; radius: 3; color: "#40FFFFFF" }
        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 20
            spacing: 12
            Rectangle {
                implicitWidth: 44
                implicitHeight: 44
                radius: 12
                readonly property color tono: hoja.entrada.tono ?? MoxelTheme.primary
                color: Qt.rgba(tono.r, tono.g, tono.b, 0.18)
                Icono { anchors.centerIn: parent; nombre: hoja.entrada.icono ?? ""; tamano: 24; color: parent.tono }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text { textFormat: Text.PlainText; text: hoja.entrada.nombre ?? ""; color: MoxelTheme.text; font.family: MoxelTheme.display; font.pixelSize: 18; font.weight: Font.DemiBold }
                Text { textFormat: Text.PlainText; text: hoja.entrada.categoria ?? ""; color: hoja.entrada.tono ?? MoxelTheme.primary; font.family: MoxelTheme.body; font.pixelSize: 13 }
            }
            Item { Layout.fillWidth: true }
            RoundButton {
                flat: true
                contentItem: Icono { nombre: "close"; tamano: 22; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                onClicked: hoja.close()
                Accessible.name: "Cerrar"
                AnilloFoco { radio: height / 2; visible: parent.visualFocus }
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: "#1FFFFFFF" }
        Flickable {
            id: desplazable
            Layout.fillWidth: true
            Layout.fillHeight: true
            // A panel may hide itself (music without its service): no empty space then.
            readonly property real alto: (contenido.item as Item)?.visible === false ? 0 : contenido.implicitHeight + 40
            Layout.preferredHeight: alto
            contentHeight: alto
            clip: true
            ScrollBar.vertical: ScrollBar {}
            Loader {
                id: contenido
                objectName: "contenidoHoja"
                x: 20
                y: 20
                width: desplazable.width - 40
                Connections {
                    target: contenido.item
                    ignoreUnknownSignals: true
                    function onCerrar() { hoja.close() }
                    function onAbrirNotificaciones() { hoja.abrirNotificaciones() }
                    function onAbrirFinanzas() { hoja.abrirFinanzas() }
                    function onTerminado(texto: string) { hoja.close(); hoja.mensaje(texto) }
                }
            }
        }
        BotonContorno {
            visible: hoja.entrada.instalado === true
            Layout.alignment: Qt.AlignHCenter
            Layout.margins: 16
            text: "Desinstalar"
            onClicked: hoja.vista.desinstalar(hoja.entrada.id)
        }
    }
}
