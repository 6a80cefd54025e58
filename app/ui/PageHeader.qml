pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// Heading of a section, followed by a divider.
ColumnLayout {
    id: cabecera
    property string title: ""
    property string subtitle: ""
    property string hint: ""
    property Item trailing: null
    // Shows the back arrow, which emits back().
    property bool backVisible: false
    signal back()
    spacing: 6

    RowLayout {
        Layout.fillWidth: true
        Text {
            textFormat: Text.PlainText
            objectName: "atras"
            visible: cabecera.backVisible
            text: "‹"
            color: MoxelTheme.textSecondary
            font.pixelSize: 28
            activeFocusOnTab: visible
            Accessible.role: Accessible.Button
            Accessible.name: "Atrás"
            Accessible.onPressAction: cabecera.back()
            Keys.onReturnPressed: cabecera.back()
            Keys.onEnterPressed: cabecera.back()
            Keys.onSpacePressed: cabecera.back()
            AnilloFoco { radio: 4; visible: parent.activeFocus }
            TapHandler { onTapped: cabecera.back() }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            // A title may carry a name ("¡Hola, …"): it ends in "…" rather than widen the page.
            Text { textFormat: Text.PlainText; Layout.fillWidth: true; elide: Text.ElideRight; text: cabecera.title; color: MoxelTheme.text; font.family: MoxelTheme.display; font.pixelSize: 26; font.weight: Font.DemiBold }
            Text { textFormat: Text.PlainText; Layout.fillWidth: true; elide: Text.ElideRight; visible: text !== ""; text: cabecera.subtitle; color: MoxelTheme.textSecondary; font.family: MoxelTheme.body; font.pixelSize: 14 }
            Text { textFormat: Text.PlainText; Layout.fillWidth: true; elide: Text.ElideRight; visible: text !== ""; text: cabecera.hint; color: MoxelTheme.textFaint; font.family: MoxelTheme.body; font.pixelSize: 12 }
        }
        Item { Layout.preferredWidth: cabecera.trailing ? cabecera.trailing.implicitWidth : 0; data: cabecera.trailing ? [cabecera.trailing] : [] }
    }
    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: "#1FFFFFFF" }
}
