pragma ComponentBehavior: Bound
import QtQuick
import Moxel

// A coloured note inside a settings panel (amber: something is missing; green: ready).
Rectangle {
    id: nota
    property string texto: ""
    property color tono: MoxelTheme.warning
    implicitHeight: etiqueta.implicitHeight + 20
    radius: 10
    color: Qt.rgba(tono.r, tono.g, tono.b, 0.12)
    border.color: Qt.rgba(tono.r, tono.g, tono.b, 0.4)
    Text {
        id: etiqueta
        anchors.fill: parent
        anchors.margins: 10
        text: nota.texto
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: nota.tono
        font.family: MoxelTheme.body
        font.pixelSize: 13
    }
}
