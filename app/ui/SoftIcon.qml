pragma ComponentBehavior: Bound
import QtQuick
import Moxel

// An icon on a soft tinted square.
Rectangle {
    id: icono
    property url source
    property color tint: MoxelTheme.primary
    property int size: 40

    implicitWidth: size
    implicitHeight: size
    radius: size / 4
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.14)
    Accessible.ignored: true
    Image {
        anchors.centerIn: parent
        source: icono.source
        sourceSize.width: icono.size * 0.55
        sourceSize.height: icono.size * 0.55
    }
}
