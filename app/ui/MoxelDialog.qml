pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import QtQuick.Templates as T
import Moxel

// A dialog in the app's colours: the toolkit's own draws a white box and a title that
// reads markup. The title is plain text, with an optional Material icon before it;
// `peligro` tints that icon red for confirmations that cannot be undone.
Dialog {
    id: dialogo
    property string icono: ""
    property bool peligro: false

    anchors.centerIn: parent
    modal: true
    focus: true
    // Back to whatever had the focus when it opened.
    DevuelveFoco { popup: dialogo }
    padding: 24
    topPadding: 16
    T.Overlay.modal: Rectangle { color: "#99000000" }
    background: Rectangle {
        color: MoxelTheme.card
        radius: MoxelTheme.radius
        border.color: dialogo.peligro ? Qt.rgba(MoxelTheme.error.r, MoxelTheme.error.g, MoxelTheme.error.b, 0.5) : MoxelTheme.cardBorder
    }
    header: RowLayout {
        spacing: 10
        visible: dialogo.title !== ""
        Icono {
            Layout.leftMargin: 24
            Layout.topMargin: 22
            Layout.alignment: Qt.AlignTop
            visible: dialogo.icono !== ""
            nombre: dialogo.icono
            tamano: 22
            color: dialogo.peligro ? MoxelTheme.error : MoxelTheme.primary
        }
        Text {
            objectName: "tituloDialogo"
            Layout.fillWidth: true
            Layout.leftMargin: dialogo.icono === "" ? 24 : 0
            Layout.rightMargin: 24
            Layout.topMargin: 20
            text: dialogo.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: MoxelTheme.text
            font.family: MoxelTheme.display
            font.pixelSize: 18
            font.weight: Font.DemiBold
        }
    }
}
