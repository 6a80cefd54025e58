pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// Heading of a block, with an optional switch.
RowLayout {
    id: bloque
    property string title: ""
    property string subtitle: ""
    property bool conSwitch: false
    property alias activo: interruptor.checked
    signal alternado(bool activo)

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Text { textFormat: Text.PlainText; text: bloque.title; color: MoxelTheme.text; font.family: MoxelTheme.display; font.pixelSize: 17; font.weight: Font.DemiBold }
        Text { textFormat: Text.PlainText; visible: text !== ""; text: bloque.subtitle; color: MoxelTheme.textSecondary; font.family: MoxelTheme.body; font.pixelSize: 13; wrapMode: Text.Wrap; Layout.fillWidth: true }
    }
    Switch { id: interruptor; visible: bloque.conSwitch; onToggled: bloque.alternado(checked) }
}
