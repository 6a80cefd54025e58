pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import QtQuick.Window
import Moxel

// The arrival pop-up: a window of its own, above everything, so that it shows even
// while the main window is hidden in the tray. Made without a parent window (see
// Root.qml): a transient child would follow the main window.
Window {
    id: ventana
    objectName: "correoPopup"
    required property CorreoPopup popup

    visible: popup.visible
    title: popup.titulo
    flags: Qt.Dialog | Qt.WindowStaysOnTopHint
    color: MoxelTheme.card
    width: 468
    height: Math.min(560, contenido.implicitHeight + 48)
    onClosing: popup.cerrar()
    onVisibleChanged: if (visible) { raise(); requestActivate() }
    // Keyboard-operable on its own: Escape closes it as its button does.
    Shortcut { sequence: "Escape"; onActivated: ventana.popup.cerrar() }

    ColumnLayout {
        id: contenido
        anchors.fill: parent
        anchors.margins: 24
        spacing: 12
        RowLayout {
            spacing: 10
            Icono { nombre: "mail"; tamano: 24; color: MoxelTheme.primary }
            Text {
                objectName: "tituloPopup"
                text: ventana.popup.titulo
                textFormat: Text.PlainText
                color: MoxelTheme.text
                font.family: MoxelTheme.display
                font.pixelSize: 18
                font.weight: Font.DemiBold
            }
        }
        ListView {
            id: lista
            Layout.preferredWidth: 420
            Layout.fillHeight: true
            Layout.preferredHeight: contentHeight
            clip: true
            model: ventana.popup.items
            delegate: ColumnLayout {
                id: fila
                required property int index
                required property string asunto
                required property string de
                required property string url
                width: lista.width
                spacing: 0
                activeFocusOnTab: fila.url !== ""
                Accessible.role: Accessible.Link
                Accessible.name: fila.asunto
                Accessible.description: fila.de
                Accessible.onPressAction: ventana.popup.abrir(fila.url)
                Keys.onReturnPressed: ventana.popup.abrir(fila.url)
                Keys.onEnterPressed: ventana.popup.abrir(fila.url)
                Keys.onSpacePressed: ventana.popup.abrir(fila.url)
                Rectangle { visible: fila.index > 0; Layout.fillWidth: true; implicitHeight: 1; color: "#1FFFFFFF" }
                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    Layout.bottomMargin: 8
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text { Layout.fillWidth: true; text: fila.asunto; textFormat: Text.PlainText; maximumLineCount: 2; wrapMode: Text.Wrap; elide: Text.ElideRight; color: MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 15 }
                        Text {
                            Layout.fillWidth: true; text: fila.de; textFormat: Text.PlainText; elide: Text.ElideRight; color: MoxelTheme.textSecondary; font.family: MoxelTheme.body; font.pixelSize: 13
                            // The row is a layout: its ring hangs from here.
                            AnilloFoco { objetivo: fila; radio: 8; visible: fila.activeFocus }
                        }
                    }
                    Icono { visible: fila.url !== ""; nombre: "open_in_new"; tamano: 18; color: MoxelTheme.textSecondary }
                }
                TapHandler { enabled: fila.url !== ""; onTapped: ventana.popup.abrir(fila.url) }
            }
        }
        GoldButton {
            objectName: "cerrarPopup"
            // Has the focus as the pop-up opens: Enter or Space closes it.
            focus: true
            Layout.alignment: Qt.AlignRight
            text: "Cerrar"
            onClicked: ventana.popup.cerrar()
        }
    }
}
