pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// A card of the mail screen: title, subtitle, an optional spinner and its content.
MoxelCard {
    id: tarjeta
    property string titulo: ""
    property string subtitulo: ""
    property bool cargando: false
    property Item accion: null
    default property alias contenido: columna.data
    padding: 20

    ColumnLayout {
        width: tarjeta.width - 2 * tarjeta.padding
        spacing: 12
        RowLayout {
            Layout.fillWidth: true
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text { textFormat: Text.PlainText; text: tarjeta.titulo; color: MoxelTheme.text; font.family: MoxelTheme.display; font.pixelSize: 18; font.weight: Font.DemiBold }
                Text { textFormat: Text.PlainText; objectName: "subtitulo"; text: tarjeta.subtitulo; color: MoxelTheme.textSecondary; font.family: MoxelTheme.body; font.pixelSize: 13 }
            }
            BusyIndicator { visible: tarjeta.cargando; running: visible; implicitWidth: 24; implicitHeight: 24 }
            Item { implicitWidth: tarjeta.accion ? tarjeta.accion.implicitWidth : 0; implicitHeight: tarjeta.accion ? tarjeta.accion.implicitHeight : 0; data: tarjeta.accion ? [tarjeta.accion] : [] }
        }
        ColumnLayout {
            id: columna
            Layout.fillWidth: true
            spacing: 0
        }
    }
}
