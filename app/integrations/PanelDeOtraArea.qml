pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// The mail and workspace settings belong to their own areas; their contents go here.
ColumnLayout {
    id: panel
    objectName: "panelOtraArea"
    required property MoxelController controller
    required property string clave
    spacing: 14
    TextoPanel {
        Layout.fillWidth: true
        text: panel.clave === "workspace" ? "La carpeta de Moxel se configura desde Archivos."
                                          : "El correo se configura desde el panel de Correo."
    }
}
