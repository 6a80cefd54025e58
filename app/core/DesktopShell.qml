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

    RowLayout {
        anchors.fill: parent
        spacing: 0
        Sidebar {
            Layout.preferredWidth: 300
            Layout.fillHeight: true
            modelo: modelo
        }
        Rectangle { Layout.fillHeight: true; implicitWidth: 1; color: "#1AFFFFFF" }
        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: modelo.seleccion
            Dashboard { controller: shell.controller }
            Repeater {
                model: modelo.secciones.length - 1
                delegate: Proximamente {
                    required property int index
                    titulo: modelo.secciones[index + 1]
                }
            }
        }
    }
}
