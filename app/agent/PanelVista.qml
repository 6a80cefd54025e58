// Not Bound yet: its panel Components fail to load as bound ones when the root builds
// this view (Qt 6.4); to be looked at with the root's StackView.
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

    Loader {
        id: cargador
        anchors.fill: parent
        sourceComponent: {
            switch (vista.tipo) {
            case PanelController.Resultados: return resultados
            case PanelController.Ordenar: return ordenar
            case PanelController.Confirmar: return confirmar
            case PanelController.Borrar: return borrar
            default: return null
            }
        }
    }
    Component {
        id: resultados
        PanelResultados { panel: Servicios.panel; workspace: Servicios.workspace }
    }
    Component {
        id: ordenar
        OrganizarPanel { panel: Servicios.panel; organizador: Servicios.organizador; workspace: Servicios.workspace }
    }
    Component {
        id: confirmar
        ConfirmarOrdenPanel { panel: Servicios.panel; organizador: Servicios.organizador }
    }
    Component {
        id: borrar
        PanelBorrar { panel: Servicios.panel; controller: Servicios.controller }
    }

    // Without a title bar the panel draws its own edge.
    Rectangle {
        anchors.fill: parent
        color: "transparent"
        border.width: 1
        border.color: MoxelTheme.cardBorder
    }
}
