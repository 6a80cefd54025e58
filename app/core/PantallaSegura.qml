// Not Bound: the StackView builds it, and it builds the screen Component it is handed.
import QtQuick
import Moxel

// Loads one screen; if it fails to build, the error view takes its place.
Item {
    id: segura
    property Component pantalla
    Loader {
        id: cargador
        anchors.fill: parent
        sourceComponent: segura.pantalla
    }
    ErrorView {
        anchors.fill: parent
        visible: cargador.status === Loader.Error
        error: visible && segura.pantalla ? segura.pantalla.errorString() : ""
    }
}
