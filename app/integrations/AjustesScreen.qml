pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// "Ajustes": the advance notice, the robot id and a word about the app.
Item {
    id: pantalla
    objectName: "pantallaAjustes"
    required property MoxelController controller
    readonly property alias vista: vista

    AjustesVista { id: vista; controller: pantalla.controller }
    Component.onCompleted: vista.abrir()

    Flickable {
        id: desplazable
        anchors.fill: parent
        contentHeight: columna.implicitHeight + 80
        clip: true
        ScrollBar.vertical: ScrollBar {}
        ColumnLayout {
            id: columna
            x: 40
            y: 40
            width: Math.min(desplazable.width - 80, 760)
            spacing: 16
            PageHeader {
                Layout.fillWidth: true
                title: "Ajustes"
                subtitle: "Cómo trabaja Moxel en este computador"
                hint: "Permisos del sistema, avisos de la agenda y conexión con el robot"
            }
            SeccionAjustes { Layout.fillWidth: true; title: "Avisos de la Agenda"; primera: true }
            AvisoSelector { Layout.fillWidth: true; vista: vista }

            SeccionAjustes { Layout.fillWidth: true; title: "Conexión" }
            MoxelCard {
                Layout.fillWidth: true
                padding: 20
                ColumnLayout {
                    width: parent.width
                    spacing: 12
                    Text { textFormat: Text.PlainText; text: "ID del robot"; color: MoxelTheme.text; font.family: MoxelTheme.display; font.pixelSize: 16; font.weight: Font.DemiBold }
                    DondeEstaId { Layout.fillWidth: true }
                    MoxelField {
                        id: campo
                        objectName: "campoRobotId"
                        Layout.fillWidth: true
                        etiqueta: "Ej: D9B4"
                        Accessible.name: "ID del robot"
                        Accessible.description: etiqueta
                        rightPadding: guardar.width + 20
                        text: vista.texto
                        onTextEdited: vista.texto = text
                        onAccepted: vista._guardarId()
                        Item {
                            id: guardar
                            anchors.right: parent.right
                            anchors.rightMargin: 6
                            anchors.verticalCenter: parent.verticalCenter
                            width: vista.guardado ? hecho.implicitWidth + 16 : boton.implicitWidth
                            height: 36
                            Button {
                                id: boton
                                objectName: "botonGuardarId"
                                visible: !vista.guardado
                                anchors.fill: parent
                                text: "Guardar"
                                // Unavailable rather than disabled: it stays on the Tab path, so a
                                // screen reader user learns it exists and why it does nothing yet.
                                readonly property bool disponible: vista.puedeGuardar
                                Accessible.description: disponible ? "" : "No disponible: el ID no ha cambiado"
                                onClicked: vista._guardarId()
                                contentItem: Text { textFormat: Text.PlainText; text: boton.text; color: boton.disponible ? MoxelTheme.textoSobreOro : MoxelTheme.textFaint; font.family: MoxelTheme.body; font.pixelSize: 13; font.weight: Font.DemiBold; horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter }
                                background: Rectangle {
                                    radius: 10
                                    color: boton.disponible ? MoxelTheme.primary : "#1FFFFFFF"
                                    AnilloFoco { radio: 10; visible: boton.visualFocus }
                                }
                            }
                            Row {
                                id: hecho
                                objectName: "guardadoId"
                                visible: vista.guardado
                                anchors.centerIn: parent
                                spacing: 4
                                Icono { nombre: "check_circle"; tamano: 18; color: MoxelTheme.success }
                                Text { textFormat: Text.PlainText; text: "Guardado"; color: MoxelTheme.success; font.family: MoxelTheme.body; font.pixelSize: 13; font.weight: Font.DemiBold }
                            }
                        }
                    }
                }
            }

            SeccionAjustes { Layout.fillWidth: true; title: "Acerca de" }
            MoxelCard {
                Layout.fillWidth: true
                padding: 20
                ColumnLayout {
                    width: parent.width
                    spacing: 4
                    Text { textFormat: Text.PlainText; text: "Moxel Workspace — panel de escritorio."; color: MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 14 }
                    Text { textFormat: Text.PlainText; text: "Estado y control por internet."; color: MoxelTheme.textSecondary; font.family: MoxelTheme.body; font.pixelSize: 13 }
                }
            }
        }
    }
}
