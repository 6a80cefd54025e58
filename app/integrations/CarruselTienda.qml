pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// The featured packs, swiped sideways, with page dots.
Item {
    id: carrusel
    implicitHeight: 210

    SwipeView {
        id: paginas
        anchors.fill: parent
        clip: true
        Repeater {
            model: [
                { imagen: "qrc:/qt/qml/Moxel/assets/store/banner_navidad.webp", etiqueta: "Pack destacado", titulo: "Navidad para Moxel", texto: "Nuevos outfits, voces y ambientes especiales para la temporada." },
                { imagen: "qrc:/qt/qml/Moxel/assets/store/banner_geek.webp", etiqueta: "Nuevo pack", titulo: "Moxel Geek", texto: "Skins, voces y accesorios inspirados en la tecnología." }
            ]
            delegate: Rectangle {
                id: pagina
                required property var modelData
                radius: MoxelTheme.radius
                color: MoxelTheme.card
                clip: true
                Image {
                    anchors.fill: parent
                    source: pagina.modelData.imagen
                    fillMode: Image.PreserveAspectCrop
                }
                Rectangle {
                    anchors.fill: parent
                    gradient: Gradient {
                        orientation: Gradient.Horizontal
                        GradientStop { position: 0; color: "#E6000000" }
                        GradientStop { position: 0.6; color: "#00000000" }
                    }
                }
                ColumnLayout {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.leftMargin: 28
                    width: Math.min(parent.width * 0.55, 420)
                    spacing: 8
                    Pill { label: pagina.modelData.etiqueta; icono: "star"; tint: MoxelTheme.primary }
                    Text { textFormat: Text.PlainText; text: pagina.modelData.titulo; color: MoxelTheme.text; font.family: MoxelTheme.display; font.pixelSize: 24; font.weight: Font.DemiBold }
                    Text {
                        textFormat: Text.PlainText
                        Layout.fillWidth: true
                        text: pagina.modelData.texto
                        color: MoxelTheme.textSecondary
                        font.family: MoxelTheme.body
                        font.pixelSize: 14
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        elide: Text.ElideRight
                    }
                    Pill { label: "Próximamente"; icono: "schedule"; tint: MoxelTheme.text }
                }
            }
        }
    }
    Row {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 12
        anchors.horizontalCenter: parent.horizontalCenter
        spacing: 8
        Repeater {
            model: paginas.count
            delegate: Rectangle {
                required property int index
                width: 8
                height: 8
                radius: 4
                color: "white"
                opacity: index === paginas.currentIndex ? 1 : 0.35
            }
        }
    }
}
