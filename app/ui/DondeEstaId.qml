pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// Tells the user where the robot shows its short id.
ColumnLayout {
    spacing: 4
    Text { textFormat: Text.PlainText; text: "¿Dónde encuentro el ID?"; color: MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 14; font.weight: Font.DemiBold }
    Repeater {
        model: [
            "1. Toca la pantalla de tu Moxel: abajo aparecen tres botones.",
            "2. Toca el engranaje ⚙ de la derecha (Ajustes).",
            "3. Arriba dice «ID» y 4 letras y números, por ejemplo «ID D9B4».",
            "Escribe solo esos 4, sin «Moxel-»."
        ]
        delegate: Text {
            textFormat: Text.PlainText
            required property string modelData
            Layout.fillWidth: true
            text: modelData
            wrapMode: Text.Wrap
            color: MoxelTheme.textSecondary
            font.family: MoxelTheme.body
            font.pixelSize: 13
        }
    }
}
