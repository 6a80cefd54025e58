pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// Asks before sorting a folder the robot found by name.
Item {
    id: vista
    objectName: "panelConfirmar"
    required property PanelController panel
    property PcOrganizer organizador: null
    readonly property alias modelo: modelo

    ConfirmarOrdenModel {
        id: modelo
        panel: vista.panel
        organizador: vista.organizador
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 22
        spacing: 14

        CabeceraPanel {
            Layout.fillWidth: true
            icono: "help_outline"
            titulo: "¿Ordeno esta carpeta?"
            onCerrar: modelo.cerrar()
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: caja.implicitHeight + 28
            radius: 12
            color: MoxelTheme.card
            border.color: MoxelTheme.cardBorder
            RowLayout {
                id: caja
                anchors.fill: parent
                anchors.margins: 14
                spacing: 12
                Icono { Layout.alignment: Qt.AlignTop; nombre: "folder"; tamano: 28; color: MoxelTheme.primary }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Text {
                        textFormat: Text.PlainText
                        objectName: "nombreCarpeta"
                        Layout.fillWidth: true
                        elide: Text.ElideRight
                        text: modelo.nombre
                        color: MoxelTheme.text
                        font.family: MoxelTheme.display
                        font.pixelSize: 16
                        font.weight: Font.DemiBold
                    }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        wrapMode: Text.WrapAnywhere
                        maximumLineCount: 2
                        elide: Text.ElideMiddle
                        text: modelo.padre
                        color: MoxelTheme.textFaint
                        font.family: MoxelTheme.body
                        font.pixelSize: 12
                    }
                }
            }
        }

        Text {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            wrapMode: Text.Wrap
            text: "Reparte los archivos sueltos en montones dentro de la misma carpeta. No entra en las subcarpetas y no borra nada; se puede deshacer."
            color: MoxelTheme.textSecondary
            font.family: MoxelTheme.body
            font.pixelSize: 14
            lineHeight: 1.15
        }

        Item { Layout.fillHeight: true }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Item { Layout.fillWidth: true }
            BotonContorno {
                objectName: "botonAhoraNo"
                text: "Ahora no"
                enabled: !modelo.trabajando
                onClicked: modelo.cerrar()
            }
            GoldButton {
                objectName: "botonOrdenar"
                text: "Ordenar"
                Layout.preferredWidth: 140
                implicitHeight: 44
                cargando: modelo.trabajando
                onClicked: modelo.pedirOrden()
            }
        }
    }
}
