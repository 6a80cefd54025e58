pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// A store section's title and its one-line explanation.
ColumnLayout {
    id: seccion
    property string titulo: ""
    property string linea: ""
    spacing: 2
    Text { textFormat: Text.PlainText; text: seccion.titulo; color: MoxelTheme.text; font.family: MoxelTheme.display; font.pixelSize: 19; font.weight: Font.DemiBold }
    Text { textFormat: Text.PlainText; text: seccion.linea; color: MoxelTheme.textSecondary; font.family: MoxelTheme.body; font.pixelSize: 13 }
}
