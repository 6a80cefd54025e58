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
    // A tappable card is a button for the keys and for a screen reader (its name is set
    // by the card that knows what it opens).
    activeFocusOnTab: tappable
    Accessible.role: tappable ? Accessible.Button : Accessible.Grouping
    Accessible.onPressAction: if (tappable) tap()
    Keys.enabled: tappable
    Keys.onReturnPressed: tap()
    Keys.onEnterPressed: tap()
    Keys.onSpacePressed: tap()
    AnilloFoco { radio: card.radius; visible: card.tappable && card.activeFocus }
}
