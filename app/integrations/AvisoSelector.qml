pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// How long before an agenda event the robot speaks, by default.
MoxelCard {
    id: tarjeta
    required property AjustesVista vista
    padding: 20

    ColumnLayout {
        width: parent.width
        spacing: 10
        Text { textFormat: Text.PlainText; text: "Avisarme con anticipación"; color: MoxelTheme.text; font.family: MoxelTheme.display; font.pixelSize: 16; font.weight: Font.DemiBold }
        TextoPanel { Layout.fillWidth: true; text: "Cuánto antes de un evento quieres que Moxel te avise. Cada recordatorio puede tener el suyo; esto es lo que usa cuando no lo tiene." }
        Flow {
            Layout.fillWidth: true
            spacing: 8
            Repeater {
                model: tarjeta.vista.avisos
                delegate: Chip {
                    required property int minutos
                    required property string etiqueta
                    required property bool elegida
                    texto: etiqueta
                    elegido: elegida
                    onPulsado: tarjeta.vista.elegirAviso(minutos)
                }
            }
        }
        TextoPanel { visible: tarjeta.vista.sinAviso; Layout.fillWidth: true; text: "Sin aviso previo: Moxel habla justo a la hora del evento." }
    }
}
