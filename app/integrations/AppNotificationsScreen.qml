pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// "Notificaciones": which phone apps may reach the robot.
Item {
    id: pantalla
    objectName: "pantallaNotificaciones"
    required property NotificationService servicio
    signal volver()

    AppNotificationsVista { id: vista; servicio: pantalla.servicio }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 40
        anchors.rightMargin: 40
        spacing: 14
        Item { implicitHeight: 26 }
        PageHeader { Layout.fillWidth: true; title: "Notificaciones"; backVisible: true; onBack: pantalla.volver() }
        Text { textFormat: Text.PlainText; text: "Cómo avisa Moxel"; color: MoxelTheme.text; font.family: MoxelTheme.display; font.pixelSize: 17; font.weight: Font.DemiBold }
        TextoPanel {
            Layout.fillWidth: true
            text: "Se configura en Ajustes › Proactividad › Cómo avisa, y vale para todo: notificaciones del teléfono, nudges y recordatorios.\n\nAquí solo eliges QUÉ apps pasan."
        }
        RowLayout {
            spacing: 10
            GoldButton { text: "Activar todas"; onClicked: vista.setAll(true) }
            BotonContorno { text: "Desactivar todas"; onClicked: vista.setAll(false) }
        }
        MoxelField {
            objectName: "buscarApp"
            Layout.fillWidth: true
            etiqueta: "Buscar aplicación..."
            onTextChanged: vista.filtro.consulta = text
        }

        // Category titles are drawn by the first row of each category: the shell loads
        // this screen through a Loader, where ListView's own header and section
        // components would not load.
        ListView {
            id: lista
            objectName: "listaApps"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: vista.filtro
            section.property: "categoria"
            ScrollBar.vertical: ScrollBar {}
            delegate: Column {
                id: fila
                required property string clave
                required property string nombre
                required property string inicial
                required property string categoria
                required property bool activa
                width: lista.width
                Text {
                    visible: fila.ListView.section !== fila.ListView.previousSection
                    width: parent.width
                    topPadding: 18
                    bottomPadding: 8
                    text: fila.categoria
                    textFormat: Text.PlainText
                    color: MoxelTheme.text
                    font.family: MoxelTheme.display
                    font.pixelSize: 16
                    font.weight: Font.DemiBold
                }
                Rectangle {
                    width: parent.width
                    implicitHeight: 56
                    color: MoxelTheme.card
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 16
                        anchors.rightMargin: 16
                        spacing: 12
                        Rectangle {
                            implicitWidth: 32
                            implicitHeight: 32
                            radius: 8
                            color: "#26C6A15B"
                            Text { anchors.centerIn: parent; text: fila.inicial; textFormat: Text.PlainText; color: MoxelTheme.primary; font.family: MoxelTheme.display; font.pixelSize: 15; font.weight: Font.DemiBold }
                        }
                        Text { Layout.fillWidth: true; text: fila.nombre; textFormat: Text.PlainText; elide: Text.ElideRight; color: MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 14 }
                        Switch {
                            checked: fila.activa
                            onToggled: vista.toggleApp(fila.clave, checked)
                            Accessible.name: fila.nombre
                        }
                    }
                    // A divider between rows of the same category, none after the last.
                    Rectangle {
                        visible: fila.ListView.nextSection === fila.ListView.section
                        anchors.bottom: parent.bottom
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.leftMargin: 60
                        height: 1
                        color: "#14FFFFFF"
                    }
                }
            }
        }
    }
}
