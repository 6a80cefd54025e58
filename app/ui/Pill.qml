pragma ComponentBehavior: Bound
import QtQuick
import Moxel

// Small coloured tag: an optional leading icon (a Material icon name, drawn with the
// bundled font) and an optional close mark after the label.
Rectangle {
    id: pill
    property string label: ""
    property color tint: MoxelTheme.primary
    property string icono: ""
    property bool cerrable: false

    radius: height / 2
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.16)
    implicitHeight: 24
    implicitWidth: fila.implicitWidth + 20
    Row {
        id: fila
        anchors.centerIn: parent
        spacing: 4
        Icono { objectName: "iconoPill"; visible: pill.icono !== ""; anchors.verticalCenter: parent.verticalCenter; nombre: pill.icono; color: pill.tint; tamano: 14 }
        Text { anchors.verticalCenter: parent.verticalCenter; text: pill.label; textFormat: Text.PlainText; color: pill.tint; font.family: MoxelTheme.body; font.pixelSize: 12; font.weight: Font.DemiBold }
        Icono { visible: pill.cerrable; anchors.verticalCenter: parent.verticalCenter; nombre: "close"; color: pill.tint; tamano: 14 }
    }
}
