pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Window
import Moxel

Window {
    id: ventana
    objectName: "ventanaPrincipal"
    title: "Moxel Workspace"
    width: 1280
    height: 720
    minimumWidth: 720
    minimumHeight: 520
    visible: true
    color: MoxelTheme.background

    Root {
        anchors.fill: parent
        focus: true
    }
    AvisoApagadoVista {
        anchors.fill: parent
        aviso: Servicios.avisoApagado
    }
}
