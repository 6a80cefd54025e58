pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// The mail and workspace settings belong to their own areas: their contents, placed here
// over the services they read.
ColumnLayout {
    id: panel
    objectName: "panelOtraArea"
    required property MoxelController controller
    required property string clave
    // Which area's panel (Tienda.Panel): the workspace's, the web mail's, else the mail program's.
    required property int tipo
    spacing: 14
    Loader {
        id: contenido
        Layout.fillWidth: true
        Component.onCompleted: {
            if (panel.tipo === Tienda.Workspace) {
                setSource("../workspace/PanelWorkspace.qml", { workspace: Servicios.workspace })
            } else if (panel.tipo === Tienda.CorreoWeb) {
                setSource("../mail/PanelCorreoWeb.qml", { correo: Servicios.correo })
            } else {
                const cuentas = Servicios.cuentasCorreo()
                if (cuentas)
                    setSource("../mail/PanelCuentasCorreo.qml", { cuentas: cuentas })
            }
        }
    }
}
