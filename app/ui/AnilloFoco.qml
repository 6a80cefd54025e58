pragma ComponentBehavior: Bound
import QtQuick
import Moxel

// The one keyboard-focus ring: drawn `separacion` px outside `objetivo`, shown only while
// `visible` (bound to a control's visualFocus, or to activeFocus on a plain item, which
// only the keys give focus to). Light blue on the dark surfaces, apart from the gold that
// marks a selection. A row laid out by a Layout cannot hold it as a child (the layout
// would place it), so it may sit in one of the row's direct children and reach out.
Rectangle {
    property Item objetivo: parent
    property real radio: 12
    property real separacion: 3
    readonly property bool enHijo: objetivo !== parent && parent !== null && objetivo !== null
    // Where the parent sits inside `objetivo`; read again whenever the parent or its own
    // parent moves (the ring hangs at most two levels down).
    readonly property point origen: {
        if (!enHijo)
            return Qt.point(0, 0)
        void (parent.x + parent.y + objetivo.width + objetivo.height)
        if (parent.parent)
            void (parent.parent.x + parent.parent.y)
        return parent.mapToItem(objetivo, 0, 0)
    }
    x: -origen.x - separacion
    y: -origen.y - separacion
    width: (objetivo ? objetivo.width : 0) + 2 * separacion
    height: (objetivo ? objetivo.height : 0) + 2 * separacion
    z: 100
    radius: radio + separacion
    color: "transparent"
    border.width: 2
    border.color: MoxelTheme.anilloFoco
    visible: false
    Accessible.ignored: true
}
