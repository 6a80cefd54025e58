import QtQuick
import Moxel

// The robot drawn in vector shapes: a head with a face screen over a rounded body.
Item {
    id: figura
    property real size: 140
    property string mood: "neutral"
    property string colorName: "negro"
    property bool pulsando: false

    readonly property color cuerpo: ({
        "negro": "#232019", "blanco": "#ECE8E0", "dorado": "#C6A15B", "azul": "#3B6E8F", "rosa": "#C98DA0"
    })[colorName] || "#232019"
    readonly property color ojos: mood === "sleepy" ? "#73FFFFFF" : "#4FC3F7"

    implicitWidth: size * 0.8
    implicitHeight: size

    Rectangle {
        id: halo
        anchors.centerIn: cabeza
        width: cabeza.width * 1.25
        height: width
        radius: width / 2
        color: "transparent"
        border.color: MoxelTheme.primary
        border.width: 2
        opacity: 0
        SequentialAnimation on opacity {
            running: figura.pulsando
            loops: Animation.Infinite
            NumberAnimation { from: 0.55; to: 0; duration: 1400; easing.type: Easing.OutCubic }
        }
    }
    Rectangle {
        id: cuerpoForma
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        width: figura.size * 0.52
        height: figura.size * 0.36
        radius: width * 0.3
        color: figura.cuerpo
        border.color: Qt.lighter(figura.cuerpo, 1.6)
        border.width: 1
    }
    Rectangle {
        id: cabeza
        anchors.horizontalCenter: parent.horizontalCenter
        y: figura.size * 0.08
        width: figura.size * 0.74
        height: figura.size * 0.56
        radius: width * 0.28
        color: figura.cuerpo
        border.color: Qt.lighter(figura.cuerpo, 1.6)
        border.width: 1
        Rectangle {
            id: pantalla
            anchors.centerIn: parent
            width: parent.width * 0.78
            height: parent.height * 0.62
            radius: height * 0.35
            color: "#0B0A08"
            Row {
                anchors.centerIn: parent
                spacing: pantalla.width * 0.22
                Repeater {
                    model: 2
                    Rectangle {
                        width: pantalla.width * 0.13
                        height: figura.mood === "sleepy" ? width * 0.3 : width * 1.25
                        radius: width / 2
                        color: figura.ojos
                    }
                }
            }
        }
    }
    Rectangle {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: cabeza.top
        width: 3
        height: figura.size * 0.06
        color: Qt.lighter(figura.cuerpo, 1.6)
        Rectangle { anchors.horizontalCenter: parent.horizontalCenter; y: -width / 2; width: 9; height: 9; radius: 4.5; color: MoxelTheme.primary }
    }
}
