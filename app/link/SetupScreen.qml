pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// First start: the user types the robot's short id.
Rectangle {
    id: pantalla
    objectName: "pantallaConfiguracion"
    required property MoxelController controller
    color: MoxelTheme.background

    function conectar() { pantalla.controller.elegirRobot(campo.text) }

    Flickable {
        anchors.fill: parent
        contentHeight: Math.max(height, tarjeta.implicitHeight + 64)
        MoxelCard {
            id: tarjeta
            anchors.centerIn: parent
            width: Math.min(420, pantalla.width - 48)
            padding: 32
            ColumnLayout {
                width: parent.width
                spacing: 18
                RobotFigure { Layout.alignment: Qt.AlignHCenter; size: 140; mood: "neutral"; colorName: "negro" }
                Text {
                    textFormat: Text.PlainText
                    Layout.alignment: Qt.AlignHCenter
                    text: "Conecta tu Moxel"
                    color: MoxelTheme.text
                    font.family: MoxelTheme.display
                    font.pixelSize: 24
                    font.weight: Font.DemiBold
                }
                DondeEstaId { Layout.fillWidth: true }
                MoxelField {
                    id: campo
                    objectName: "campoId"
                    Layout.fillWidth: true
                    etiqueta: "Ej: D9B4"
                    Accessible.name: "ID del robot"
                    Accessible.description: etiqueta
                    focus: true
                    enabled: !pantalla.controller.guardandoId
                    onAccepted: pantalla.conectar()
                    Component.onCompleted: forceActiveFocus()
                }
                GoldButton {
                    objectName: "botonConectar"
                    Layout.fillWidth: true
                    text: "Conectar"
                    cargando: pantalla.controller.guardandoId
                    onClicked: pantalla.conectar()
                }
            }
        }
    }
}
