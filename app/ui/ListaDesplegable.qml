pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import Moxel

// A ComboBox over a list of texts in the app's colours: the Basic style's light box stood
// out on the dark cards and sheets.
ComboBox {
    id: caja
    implicitHeight: 44
    font.family: MoxelTheme.body
    font.pixelSize: 14
    background: Rectangle {
        color: MoxelTheme.field
        radius: 10
        AnilloFoco { radio: 10; visible: caja.visualFocus }
    }
    contentItem: Text {
        leftPadding: 12
        rightPadding: 36
        text: caja.displayText
        textFormat: Text.PlainText
        font: caja.font
        color: MoxelTheme.text
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    indicator: Icono {
        x: caja.width - width - 12
        y: (caja.height - height) / 2
        nombre: "expand_more"
        color: MoxelTheme.textSecondary
    }
    delegate: ItemDelegate {
        id: opcion
        required property int index
        required property string modelData
        width: caja.width - 8
        height: 40
        highlighted: caja.highlightedIndex === index
        contentItem: Text {
            text: opcion.modelData
            textFormat: Text.PlainText
            font: caja.font
            color: MoxelTheme.text
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        background: Rectangle { radius: 8; color: opcion.highlighted ? "#14FFFFFF" : "transparent" }
    }
    popup: Popup {
        y: caja.height + 4
        width: caja.width
        padding: 4
        implicitHeight: Math.min(lista.contentHeight, 320) + 8
        contentItem: ListView {
            id: lista
            clip: true
            model: caja.popup.visible ? caja.delegateModel : null
            currentIndex: caja.highlightedIndex
        }
        background: Rectangle { color: MoxelTheme.card; radius: 10; border.color: MoxelTheme.cardBorder }
    }
}
