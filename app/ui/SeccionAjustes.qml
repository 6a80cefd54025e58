pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// Heading of a settings block: the title in capitals, a divider above unless first.
ColumnLayout {
    id: seccion
    property string title: ""
    property string accion: ""
    signal accionPulsada()
    property bool primera: false
    spacing: 8

    Rectangle { visible: !seccion.primera; Layout.fillWidth: true; implicitHeight: 1; color: "#1FFFFFFF" }
    RowLayout {
        Layout.fillWidth: true
        Text { textFormat: Text.PlainText; Layout.fillWidth: true; text: seccion.title.toUpperCase(); color: MoxelTheme.textFaint; font.family: MoxelTheme.body; font.pixelSize: 12; font.letterSpacing: 1.2; font.weight: Font.DemiBold }
        TextLink { visible: seccion.accion !== ""; text: seccion.accion; onClicked: seccion.accionPulsada() }
    }
}
