import QtQuick
import QtQuick.Layouts
import Moxel

// While the PC reaches the robot through the service.
Rectangle {
    id: pantalla
    objectName: "pantallaConectando"
    required property MoxelController controller
    readonly property string nombre: controller.deviceId !== "" ? controller.deviceId : "tu Moxel"
    color: MoxelTheme.background

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(460, pantalla.width - 48)
        spacing: 14
        RobotFigure { Layout.alignment: Qt.AlignHCenter; size: 150; pulsando: true }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: "Conectando…"
            color: MoxelTheme.text
            font.family: MoxelTheme.display
            font.pixelSize: 24
            font.weight: Font.DemiBold
        }
        Text {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: "Manteniendo el enlace con tu robot."
            color: MoxelTheme.textSecondary
            font.family: MoxelTheme.body
            font.pixelSize: 15
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: pantalla.nombre
            color: MoxelTheme.textFaint
            font.family: MoxelTheme.body
            font.pixelSize: 13
        }
    }
}
