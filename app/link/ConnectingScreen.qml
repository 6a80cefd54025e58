pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// While the PC reaches the robot through the service.
Rectangle {
    id: pantalla
    objectName: "pantallaConectando"
    required property MoxelController controller
    color: MoxelTheme.background

    ConnectingScreenModel {
        id: modelo
        controller: pantalla.controller
        Component.onCompleted: alMostrar()
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(460, pantalla.width - 48)
        spacing: 14
        RobotFigure {
            Layout.alignment: Qt.AlignHCenter
            size: 150
            colorName: modelo.color
            pulsando: modelo.animando
            opacity: modelo.animando ? 1 : 0.55
        }
        Text {
            textFormat: Text.PlainText
            objectName: "tituloConectando"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: modelo.titulo
            color: MoxelTheme.text
            font.family: MoxelTheme.display
            font.pixelSize: 24
            font.weight: Font.DemiBold
        }
        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: modelo.subtitulo
            color: MoxelTheme.textSecondary
            font.family: MoxelTheme.body
            font.pixelSize: 15
        }
        GoldButton {
            visible: modelo.mostrarReintentar
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 200
            text: "Reintentar"
            onClicked: modelo.reintentar()
        }
    }
}
