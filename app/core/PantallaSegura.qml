pragma ComponentBehavior: Bound
import QtQuick
import Moxel

// Loads one screen; if it fails to build, the error view takes its place. A screen comes
// as its file, not as a Component: a bound Component declared in the root cannot be
// built by a loader that lives in another file.
Item {
    id: segura
    required property url fuente
    property var propiedades: ({})
    readonly property alias pantalla: cargador.item
    // The screen's own focused control gets the keys as soon as it shows.
    focus: true
    Loader {
        id: cargador
        anchors.fill: parent
        focus: true
    }
    Component.onCompleted: cargador.setSource(fuente, propiedades)
    ErrorView {
        anchors.fill: parent
        visible: cargador.status === Loader.Error
        error: visible ? Qt.createComponent(segura.fuente).errorString() : ""
    }
}
