pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Templates as T
import Moxel

// Gives the keyboard focus back to whatever held it when `popup` opened (the button that
// opened a sheet, a menu or a dialog). A popup opened with the keys hands back a visible
// ring; one opened with the pointer does not draw it.
QtObject {
    id: devolver
    required property T.Popup popup
    property Item abridor: null
    property bool porTeclado: false

    readonly property Connections conexiones: Connections {
        target: devolver.popup
        function onAboutToShow() {
            const ancla = devolver.popup.parent
            const foco = ancla ? ancla.Window.activeFocusItem : null
            devolver.abridor = foco
            // Controls know how they got the focus; a plain item gets it from the keys only.
            const control = foco as T.Control
            devolver.porTeclado = control ? control.visualFocus : (foco !== null && foco.activeFocusOnTab)
        }
        // After the events of the closing have run: a sheet whose close also clears its
        // view-model (the planner's editor) shuffles the focus once more as it empties.
        function onClosed() { devolver.reloj.restart() }
    }
    readonly property Timer reloj: Timer {
        interval: 0
        onTriggered: {
            const a = devolver.abridor
            devolver.abridor = null
            if (a && a.visible && a.enabled)
                a.forceActiveFocus(devolver.porTeclado ? Qt.TabFocusReason : Qt.PopupFocusReason)
        }
    }
}
