pragma ComponentBehavior: Bound
import QtQuick
import Moxel

// The open panel, alone on a near-black background; the window has no frame meanwhile.
Rectangle {
    id: vista
    objectName: "vistaPanel"
    required property PanelController panel
    // The type this view was built for: while the root fades it out, it keeps its content.
    property int tipo: PanelController.Ninguno
    color: "#030302"
    Component.onCompleted: tipo = panel.tipo
    // Another panel in this one's place; closing keeps the content while the root fades it out.
    Connections {
        target: vista.panel
        function onTipoChanged() {
            if (vista.panel.tipo !== PanelController.Ninguno)
                vista.tipo = vista.panel.tipo
        }
    }

    // Each panel from its file: a bound Component declared here could not be built by the
    // loader once the root has built this view in its own context.
    Loader {
        id: cargador
        anchors.fill: parent
        // The panel's own first control takes the focus as it appears.
        focus: true
    }
    // Escape closes the panel as its close button does.
    Keys.onEscapePressed: vista.panel.cerrar()
    function cargar() {
        switch (vista.tipo) {
        case PanelController.Resultados:
            cargador.setSource("PanelResultados.qml", { panel: Servicios.panel, workspace: Servicios.workspace })
            break
        case PanelController.Ordenar:
            cargador.setSource("OrganizarPanel.qml", { panel: Servicios.panel, organizador: Servicios.organizador,
                                                       workspace: Servicios.workspace })
            break
        case PanelController.Confirmar:
            cargador.setSource("ConfirmarOrdenPanel.qml", { panel: Servicios.panel, organizador: Servicios.organizador })
            break
        case PanelController.Borrar:
            cargador.setSource("PanelBorrar.qml", { panel: Servicios.panel, controller: Servicios.controller })
            break
        default:
            cargador.source = ""
        }
    }
    onTipoChanged: cargar()

    // Without a title bar the panel draws its own edge.
    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 1
        border.color: MoxelTheme.cardBorder
    }
}
