pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// One arrival: sender, subject, when and for which notice. A click marks it read and
// opens it when it has an address.
ColumnLayout {
    id: fila
    required property int index
    required property int id
    required property string asunto
    required property string detalles
    required property bool visto
    required property string de
    required property string url
    signal tocar(int id, string url, bool visto)
    spacing: 0
    activeFocusOnTab: !fila.visto || fila.url !== ""
    // Read and without an address, the row does nothing: then it is only read out.
    Accessible.role: activeFocusOnTab ? Accessible.Button : Accessible.StaticText
    Accessible.name: fila.de + ": " + fila.asunto
    Accessible.description: fila.visto ? "Leído" : "Nuevo"
    Accessible.onPressAction: fila.tocar(fila.id, fila.url, fila.visto)
    Keys.onReturnPressed: fila.tocar(fila.id, fila.url, fila.visto)
    Keys.onEnterPressed: fila.tocar(fila.id, fila.url, fila.visto)
    Keys.onSpacePressed: fila.tocar(fila.id, fila.url, fila.visto)

    Rectangle { visible: fila.index > 0; Layout.fillWidth: true; implicitHeight: 1; color: "#14FFFFFF" }
    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 10
        Layout.bottomMargin: 10
        spacing: 12
        Rectangle {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 6
            implicitWidth: 8
            implicitHeight: 8
            radius: 4
            color: fila.visto ? "#33FFFFFF" : MoxelTheme.secondary
            // The row is a layout: its ring hangs from here.
            AnilloFoco { objetivo: fila; radio: 8; visible: fila.activeFocus }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            RowLayout {
                spacing: 8
                Text { text: fila.de; textFormat: Text.PlainText; elide: Text.ElideRight; Layout.maximumWidth: 320; color: MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 15; font.bold: !fila.visto }
                Pill { label: fila.visto ? "Leído" : "Nuevo"; tint: fila.visto ? MoxelTheme.textFaint : MoxelTheme.secondary }
            }
            Text { Layout.fillWidth: true; text: fila.asunto; textFormat: Text.PlainText; elide: Text.ElideRight; color: MoxelTheme.textSecondary; font.family: MoxelTheme.body; font.pixelSize: 14 }
            Text { Layout.fillWidth: true; text: fila.detalles; textFormat: Text.PlainText; wrapMode: Text.Wrap; color: MoxelTheme.textFaint; font.family: MoxelTheme.body; font.pixelSize: 12 }
        }
        Icono { visible: fila.url !== ""; nombre: "open_in_new"; tamano: 18; color: MoxelTheme.textSecondary }
    }
    TapHandler {
        enabled: !fila.visto || fila.url !== ""
        onTapped: fila.tocar(fila.id, fila.url, fila.visto)
    }
    HoverHandler { enabled: !fila.visto || fila.url !== ""; cursorShape: Qt.PointingHandCursor }
}
