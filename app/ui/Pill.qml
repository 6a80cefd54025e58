pragma ComponentBehavior: Bound
import QtQuick
import Moxel

// Small coloured tag: an optional leading icon (a Material icon name, drawn with the
// bundled font) and an optional close mark after the label.
Rectangle {
    id: pill
    property string label: ""
    property color tint: eleccion && !elegido ? MoxelTheme.textFaint : MoxelTheme.primary
    property string icono: ""
    // A pill that does something (a filter, a choice) is a control: Tab reaches it, Enter
    // and Space press it. A pill of a choice (`eleccion`) is gold while `elegido` and
    // faint otherwise, and a reader announces it as checked or not.
    property bool accionable: false
    property bool eleccion: false
    property bool elegido: false
    signal clicked()
    property bool cerrable: false

    radius: height / 2
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.16)
    implicitHeight: 24
    implicitWidth: fila.implicitWidth + 20
    activeFocusOnTab: accionable
    Accessible.role: accionable ? Accessible.Button : Accessible.StaticText
    Accessible.name: label
    Accessible.checkable: eleccion
    Accessible.checked: elegido
    Accessible.onPressAction: if (accionable) clicked()
    Keys.enabled: accionable
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    Keys.onSpacePressed: clicked()
    Keys.onLeftPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.TabFocusReason)
    Keys.onRightPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
    TapHandler { enabled: pill.accionable; onTapped: pill.clicked() }
    // Plain items take focus only from the keyboard: no ring after a click.
    AnilloFoco { radio: pill.radius; visible: pill.activeFocus }
    Row {
        id: fila
        anchors.centerIn: parent
        spacing: 4
        Icono { objectName: "iconoPill"; visible: pill.icono !== ""; anchors.verticalCenter: parent.verticalCenter; nombre: pill.icono; color: pill.tint; tamano: 14 }
        // A label of the user's (a category, a version) ends in "…" past a tag's width.
        Text { anchors.verticalCenter: parent.verticalCenter; width: Math.min(implicitWidth, 220); elide: Text.ElideRight; text: pill.label; textFormat: Text.PlainText; color: pill.tint; font.family: MoxelTheme.body; font.pixelSize: 12; font.weight: Font.DemiBold }
        Icono { visible: pill.cerrable; anchors.verticalCenter: parent.verticalCenter; nombre: "close"; color: pill.tint; tamano: 14 }
    }
}
