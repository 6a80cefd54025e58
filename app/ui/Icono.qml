pragma ComponentBehavior: Bound
import QtQuick
import Moxel

// A Material icon by name, tinted like text.
Text {
    textFormat: Text.PlainText
    property string nombre: ""
    property int tamano: 20
    text: nombre
    font.family: "Material Icons"
    font.pixelSize: tamano
    color: MoxelTheme.text
    renderType: Text.QtRendering
    // A ligature name ("close") is no text for a reader: the control around it is named.
    Accessible.ignored: true
}
