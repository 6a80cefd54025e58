pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic

// A list inside a page that itself scrolls: as tall as its rows up to `alturaMaxima`,
// then it scrolls on its own (the wheel goes on to the page at either end). Only the
// rows in sight exist, so a list of thousands opens as fast as a short one.
ListView {
    id: lista
    // Most of the window, so a long list still leaves the page around it in reach.
    property real alturaMaxima: Math.max(360, Window.height * 0.65)
    implicitHeight: Math.min(contentHeight, alturaMaxima)
    // A short list is part of the page: nothing of its own to scroll or to catch.
    interactive: contentHeight > height + 1
    clip: interactive
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: ScrollBar { policy: lista.interactive ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }
}
