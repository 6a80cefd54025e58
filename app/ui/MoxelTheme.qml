pragma Singleton
pragma ComponentBehavior: Bound
import QtQuick
import Moxel

// The dark, gold-accented palette and type scale every screen draws with.
QtObject {
    id: tema
    readonly property color primary: "#C6A15B"
    readonly property color textoSobreOro: "#1A1508"
    readonly property color secondary: "#4FC3F7"
    readonly property color error: "#EF5350"
    readonly property color background: "#080706"
    readonly property color sidebar: "#0C0A07"
    readonly property color success: "#3DB87A"
    readonly property color warning: "#F5A623"
    readonly property color text: "#FFFFFF"
    readonly property color textSecondary: "#B8FFFFFF"
    readonly property color textFaint: "#73FFFFFF"
    readonly property color card: "#14110C"
    readonly property color cardBorder: "#3DC6A15B"
    readonly property color field: "#1C1812"
    // Keyboard focus: 9:1 against the background, 8:1 against a card.
    readonly property color anilloFoco: "#4FC3F7"

    readonly property string display: "Poppins"
    readonly property string body: "Inter"

    readonly property int radius: 16
    readonly property int spacing: 16

    // The colour of each state tint (Tinte) the view-models hand out.
    function tinte(t: int): color {
        switch (t) {
        case Tinte.Verde: return tema.success
        case Tinte.Rojo: return tema.error
        case Tinte.Gris: return tema.textFaint
        case Tinte.Naranja: return tema.warning
        case Tinte.Azul: return tema.secondary
        default: return tema.primary
        }
    }
}
