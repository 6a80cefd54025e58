pragma ComponentBehavior: Bound
import QtQuick
import Moxel

// Moxel standing over a strip of grass: its body in the reported colour, the face of its
// mood on the body's screen, a gold halo breathing behind it, and a hop while happy.
Item {
    id: figura
    property real size: 140
    property string mood: "neutral"
    property string colorName: "negro"
    // While connecting: a ring pulses out of the face.
    property bool pulsando: false

    readonly property var medidas: modelo.medidas
    // Nothing moves unless the figure is on screen in the active window and the desktop
    // allows motion: in the tray, minimised or behind another window it stands still.
    readonly property bool animar: modelo.animar
    // Height above rest of the happy hop.
    property real salto: 0

    implicitWidth: size
    implicitHeight: size

    RobotFigureModel {
        id: modelo
        size: figura.size
        mood: figura.mood
        colorName: figura.colorName
        enPantalla: figura.visible && figura.Window.visibility !== Window.Hidden
                    && figura.Window.visibility !== Window.Minimized
        ventanaActiva: figura.Window.active
        // Stopped mid-hop, it lands rather than hang in the air.
        onAnimarChanged: if (!animar) asentar.restart()
        onFelizChanged: {
            if (feliz) {
                asentar.stop()
            } else {
                asentar.restart()
            }
        }
    }

    // Zero at first (a real's default): the animation below is its only source.
    property real faseSalto
    NumberAnimation on faseSalto {
        objectName: "saltoFigura"
        from: 0
        to: 1
        duration: modelo.cicloSalto
        loops: Animation.Infinite
        running: modelo.feliz && figura.animar
    }
    onFaseSaltoChanged: if (modelo.feliz) salto = modelo.salto(faseSalto)
    NumberAnimation {
        id: asentar
        target: figura
        property: "salto"
        to: 0
        duration: modelo.asentar
        easing.type: Easing.OutQuad
    }

    HaloFigura {
        objectName: "sombraFigura"
        x: figura.medidas.sombraX
        y: figura.medidas.sombraY
        width: figura.medidas.anchoSombra
        height: figura.medidas.altoSombra
        color: "#B3000000"
        diametro: figura.medidas.sombraNucleo
        desenfoque: figura.medidas.sombraDesenfoque
    }

    Item {
        id: cuerpo
        x: figura.medidas.cuerpoX
        y: figura.medidas.cuerpoY - figura.salto
        width: figura.medidas.anchoCuerpo
        height: figura.medidas.altoCuerpo

        Repeater {
            model: [modelo.desenfoqueMenor, modelo.desenfoqueMayor]
            delegate: HaloFigura {
                required property real modelData
                required property int index
                x: figura.medidas.haloCentroX - width / 2
                y: figura.medidas.haloCentroY - height / 2
                color: "#D8B876"
                diametro: figura.medidas.haloDiametro
                desenfoque: modelData
                opacity: index === 0 ? modelo.opacidadSuave : modelo.opacidadAmplia
            }
        }

        Image {
            id: imagenCuerpo
            objectName: "cuerpoFigura"
            // A colour without its own picture shows the black body.
            property bool sinColor: false
            anchors.fill: parent
            // Not before it has a size: a zero source size decodes the whole picture.
            source: width > 0 ? (sinColor ? modelo.cuerpoNegro : modelo.cuerpo) : ""
            sourceSize.width: Math.ceil(width * Screen.devicePixelRatio)
            sourceSize.height: Math.ceil(height * Screen.devicePixelRatio)
            smooth: true
            // Decoded off the UI thread: the screen shows at once and the pictures follow.
            asynchronous: true
            // Not within the status change itself: that would re-enter the source binding.
            onStatusChanged: if (status === Image.Error && !sinColor) sinColorLuego.start()
            Timer {
                id: sinColorLuego
                interval: 0
                onTriggered: imagenCuerpo.sinColor = true
            }
            Connections {
                target: modelo
                function onCuerpoChanged() { imagenCuerpo.sinColor = false }
            }
        }

        Rectangle {
            id: pantalla
            x: figura.medidas.caraX
            y: figura.medidas.caraY
            width: figura.medidas.caraDiametro
            height: width
            radius: width / 2
            color: "black"
            Image {
                objectName: "caraFigura"
                anchors.fill: parent
                source: width > 0 ? modelo.cara : ""
                sourceSize.width: Math.ceil(width * Screen.devicePixelRatio)
                sourceSize.height: Math.ceil(height * Screen.devicePixelRatio)
                smooth: true
                asynchronous: true
            }
        }

        Rectangle {
            id: pulso
            anchors.centerIn: pantalla
            width: pantalla.width * 1.25
            height: width
            radius: width / 2
            color: "transparent"
            border.color: MoxelTheme.primary
            border.width: 2
            visible: figura.pulsando
            opacity: 0
            NumberAnimation {
                objectName: "pulsoFigura"
                target: pulso
                property: "opacity"
                running: figura.pulsando && figura.animar
                loops: Animation.Infinite
                from: 0.55
                to: 0
                duration: 1400
                easing.type: Easing.OutCubic
            }
        }
    }

    Image {
        x: figura.medidas.pastoX
        y: figura.medidas.pastoY
        width: figura.medidas.anchoPasto
        height: figura.medidas.altoPasto
        source: width > 0 ? "qrc:/qt/qml/Moxel/assets/robot/pasto.png" : ""
        sourceSize.width: Math.ceil(width * Screen.devicePixelRatio)
        sourceSize.height: Math.ceil(height * Screen.devicePixelRatio)
        smooth: true
        asynchronous: true
    }
}
