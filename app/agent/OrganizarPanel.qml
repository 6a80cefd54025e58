pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// What the last sort did: the files fly into their kind subfolders once, then the user
// may undo it or open the folder.
Item {
    id: vista
    objectName: "panelOrdenar"
    required property PanelController panel
    property PcOrganizer organizador: null
    property WorkspaceService workspace: null
    readonly property alias modelo: modelo

    OrganizarPanelModel {
        id: modelo
        panel: vista.panel
        organizador: vista.organizador
        workspace: vista.workspace
        onPlanNuevo: vuelo.restart()
    }

    NumberAnimation {
        id: vuelo
        target: modelo
        property: "tiempo"
        from: 0
        to: modelo.duracion
        duration: modelo.duracion
    }
    Component.onCompleted: if (modelo.duracion > 0) vuelo.start()

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 20
        spacing: 14

        CabeceraPanel {
            Layout.fillWidth: true
            icono: "auto_awesome"
            titulo: modelo.titulo
            subtitulo: modelo.nombreCarpeta
            onCerrar: modelo.cerrar()
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            radius: 14
            color: "#0DFFFFFF"
            border.color: "#14FFFFFF"
            clip: true

            Item {
                id: area
                objectName: "areaVuelo"
                anchors.fill: parent
                anchors.margins: 10
                readonly property real anchoCaja: modelo.cajas.length > 0 ? width / modelo.cajas.length : width

                Row {
                    anchors.bottom: parent.bottom
                    Repeater {
                        model: modelo.cajas
                        delegate: Item {
                            id: caja
                            required property int index
                            required property string modelData
                            readonly property int cuenta: modelo.contadores[index] ?? 0
                            width: area.anchoCaja
                            height: 74
                            Rectangle {
                                anchors.fill: parent
                                anchors.margins: 3
                                radius: 12
                                color: caja.cuenta > 0 ? "#1FC6A15B" : "#0AFFFFFF"
                                border.color: caja.cuenta > 0 ? "#80C6A15B" : "#1AFFFFFF"
                                Behavior on color { ColorAnimation { duration: 160 } }
                                Column {
                                    anchors.centerIn: parent
                                    width: parent.width - 12
                                    spacing: 2
                                    Text {
                                        textFormat: Text.PlainText
                                        width: parent.width
                                        horizontalAlignment: Text.AlignHCenter
                                        text: caja.cuenta
                                        color: caja.cuenta > 0 ? MoxelTheme.primary : MoxelTheme.textFaint
                                        font.family: MoxelTheme.display
                                        font.pixelSize: 20
                                        font.weight: Font.DemiBold
                                    }
                                    Text {
                                        textFormat: Text.PlainText
                                        width: parent.width
                                        horizontalAlignment: Text.AlignHCenter
                                        elide: Text.ElideRight
                                        text: caja.modelData
                                        color: MoxelTheme.textSecondary
                                        font.family: MoxelTheme.body
                                        font.pixelSize: 12
                                    }
                                }
                            }
                        }
                    }
                }

                Repeater {
                    model: modelo.grupos
                    delegate: Rectangle {
                        id: ficha
                        required property int index
                        required property string etiqueta
                        required property int caja
                        readonly property var estado: modelo.tiempo >= 0 ? modelo.vuelo(index) : ({})
                        readonly property real avance: estado.avance ?? 0
                        readonly property real origenX: (area.width - width) / 2
                        readonly property real destinoX: (caja + 0.5) * area.anchoCaja - width / 2
                        readonly property real destinoY: area.height - 74 - height - 4

                        visible: estado.enVuelo ?? false
                        width: 132
                        height: 30
                        radius: 15
                        x: origenX + (destinoX - origenX) * avance
                        y: 6 + (destinoY - 6) * avance
                        scale: estado.escala ?? 1
                        opacity: estado.opacidad ?? 1
                        color: MoxelTheme.field
                        border.color: MoxelTheme.primary
                        Row {
                            anchors.fill: parent
                            anchors.leftMargin: 10
                            anchors.rightMargin: 10
                            spacing: 6
                            Icono { anchors.verticalCenter: parent.verticalCenter; nombre: "insert_drive_file"; tamano: 16; color: MoxelTheme.primary }
                            Text {
                                textFormat: Text.PlainText
                                anchors.verticalCenter: parent.verticalCenter
                                width: parent.width - 22
                                elide: Text.ElideMiddle
                                text: ficha.etiqueta
                                color: MoxelTheme.text
                                font.family: MoxelTheme.body
                                font.pixelSize: 12
                            }
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Item { Layout.fillWidth: true }
            BotonContorno {
                objectName: "botonAbrirCarpeta"
                text: "Abrir carpeta"
                icono: "folder_open"
                onClicked: modelo.abrirCarpeta()
            }
            GoldButton {
                objectName: "botonDeshacer"
                text: "Deshacer"
                Layout.preferredWidth: 140
                implicitHeight: 44
                cargando: modelo.trabajando
                enabled: modelo.hayMovimientos && !modelo.trabajando
                onClicked: modelo.pedirDeshacer()
            }
        }
    }
}
