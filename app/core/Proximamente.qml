pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// A section that is not available in this version yet.
Item {
    id: seccion
    property string titulo: ""
    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 40
        PageHeader { Layout.fillWidth: true; title: seccion.titulo }
        Item { Layout.fillHeight: true; Layout.fillWidth: true
            Text {
                textFormat: Text.PlainText
                anchors.centerIn: parent
                text: "Próximamente"
                color: MoxelTheme.textFaint
                font.family: MoxelTheme.display
                font.pixelSize: 22
            }
        }
    }
}
