pragma ComponentBehavior: Bound
import QtQuick
import Moxel

// Dark rounded card with a thin gold border; an optional tap action makes it a button.
Rectangle {
    id: card
    default property alias content: inner.data
    property int padding: 24
    // Makes the card a button that emits tap().
    property bool tappable: false
    signal tap()
    property color borderColor: MoxelTheme.cardBorder

    color: MoxelTheme.card
    radius: MoxelTheme.radius
    border.color: borderColor
    border.width: 1
    implicitWidth: inner.implicitWidth + 2 * padding
    implicitHeight: inner.implicitHeight + 2 * padding

    Item {
        id: inner
        anchors.fill: parent
        anchors.margins: card.padding
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
    }
    TapHandler {
        enabled: card.tappable
        onTapped: card.tap()
    }
}
