pragma ComponentBehavior: Bound
import QtQuick
import Moxel

// Small coloured tag.
Rectangle {
    id: pill
    property string label: ""
    property color tint: MoxelTheme.primary
    property string icono: ""

    radius: height / 2
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.16)
    implicitHeight: 24
    implicitWidth: fila.implicitWidth + 20
    Row {
        id: fila
        anchors.centerIn: parent
        spacing: 4
        Text { visible: pill.icono !== ""; text: pill.icono; color: pill.tint; font.pixelSize: 12 }
        Text { text: pill.label; textFormat: Text.PlainText; color: pill.tint; font.family: MoxelTheme.body; font.pixelSize: 12; font.weight: Font.DemiBold }
    }
}
