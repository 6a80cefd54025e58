pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Moxel

// A labelled text field in the dark theme.
TextField {
    id: campo
    property string etiqueta: ""

    placeholderText: etiqueta
    placeholderTextColor: MoxelTheme.textFaint
    color: MoxelTheme.text
    selectionColor: MoxelTheme.primary
    selectedTextColor: MoxelTheme.textoSobreOro
    font.family: MoxelTheme.body
    font.pixelSize: 16
    leftPadding: 14
    rightPadding: 14
    implicitHeight: 48
    Accessible.name: etiqueta
    background: Rectangle {
        radius: 12
        color: MoxelTheme.field
        border.width: 1
        border.color: campo.activeFocus ? MoxelTheme.primary : "#26FFFFFF"
        opacity: campo.enabled ? 1 : 0.5
    }
}
