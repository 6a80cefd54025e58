pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// _NavFecha: the title between the previous and next arrows.
RowLayout {
    id: nav
    property string titulo: ""
    property int anchoTitulo: 170
    signal mover(int delta)
    spacing: 4
    ChipPlanner { objectName: "anterior"; icono: "chevron_left"; nombre: "Anterior"; onClicked: nav.mover(-1) }
    Text {
        objectName: "tituloFecha"
        Layout.preferredWidth: nav.anchoTitulo
        horizontalAlignment: Text.AlignHCenter
        text: nav.titulo
        textFormat: Text.PlainText
        color: MoxelTheme.text
        font.family: MoxelTheme.display
        font.pixelSize: 15
        font.weight: Font.DemiBold
        elide: Text.ElideRight
    }
    ChipPlanner { objectName: "siguiente"; icono: "chevron_right"; nombre: "Siguiente"; onClicked: nav.mover(1) }
}
