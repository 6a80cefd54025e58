pragma ComponentBehavior: Bound
import QtQuick
import Moxel

// A category's Material icon on a square of its colour.
Rectangle {
    id: marco
    property string nombre: "more_horiz"
    property color tint: MoxelTheme.primary
    property int size: 36
    implicitWidth: size
    implicitHeight: size
    radius: size / 4
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.16)
    Icono {
        anchors.centerIn: parent
        nombre: marco.nombre
        color: marco.tint
        tamano: marco.size * 0.55
    }
}
