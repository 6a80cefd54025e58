pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// The everyday window: the sidebar and the selected section.
Rectangle {
    id: shell
    objectName: "pantallaEscritorio"
    required property MoxelController controller
    readonly property alias modelo: modelo
    color: MoxelTheme.background

    ShellModel {
        id: modelo
        controller: shell.controller
    }

    Component {
        id: resumen
        Dashboard { controller: shell.controller }
    }
    Component {
        id: proximamente
        Proximamente { titulo: modelo.secciones[modelo.seleccion] }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0
        Sidebar {
            Layout.preferredWidth: 300
            Layout.fillHeight: true
            modelo: modelo
        }
        Rectangle { Layout.fillHeight: true; implicitWidth: 1; color: "#1AFFFFFF" }
        // Only the shown section exists: its timers and its refresh-on-open run while
        // it is on screen.
        Loader {
            id: seccion
            objectName: "seccion"
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: modelo.seleccion === 0 ? resumen : proximamente
        }
    }
}
