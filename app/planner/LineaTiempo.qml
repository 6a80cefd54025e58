pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// _LineaTiempo: the day or week as hours, 56 px each, with the items as blocks in lanes.
ColumnLayout {
    id: linea
    required property PlannerModel modelo
    readonly property int columnas: Math.max(1, modelo.cabeceras.cuantos)
    readonly property real anchoColumna: (width - 58) / columnas
    spacing: 6

    // Week header: weekday and day number, today's in a gold circle.
    Row {
        visible: linea.modelo.vista === 1
        Layout.leftMargin: 58
        Repeater {
            model: linea.modelo.cabeceras
            delegate: Column {
                id: cabecera
                required property string etiqueta
                required property int numero
                required property bool esHoy
                width: linea.anchoColumna
                spacing: 2
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: cabecera.etiqueta
                    textFormat: Text.PlainText
                    color: MoxelTheme.textSecondary
                    font.family: MoxelTheme.body
                    font.pixelSize: 11
                }
                Rectangle {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 28; height: 28; radius: 14
                    color: cabecera.esHoy ? MoxelTheme.primary : "transparent"
                    Text {
                        textFormat: Text.PlainText
                        anchors.centerIn: parent
                        text: cabecera.numero
                        color: cabecera.esHoy ? MoxelTheme.textoSobreOro : MoxelTheme.text
                        font.family: MoxelTheme.display
                        font.pixelSize: 13
                    }
                }
            }
        }
    }
    // All-day strip, only when some visible day has an all-day item.
    Item {
        visible: linea.modelo.hayTodoElDia
        Layout.fillWidth: true
        Layout.preferredHeight: 26
        Repeater {
            model: linea.modelo.chips
            delegate: Rectangle {
                required property int columna
                required property string titulo
                required property color tinte
                x: 58 + columna * linea.anchoColumna + 2
                width: linea.anchoColumna - 4
                height: 22
                radius: 6
                color: Qt.rgba(tinte.r, tinte.g, tinte.b, 0.18)
                Text {
                    anchors.fill: parent
                    anchors.leftMargin: 6
                    verticalAlignment: Text.AlignVCenter
                    text: parent.titulo
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: MoxelTheme.text
                    font.family: MoxelTheme.body
                    font.pixelSize: 11
                }
            }
        }
    }
    Flickable {
        id: rejilla
        objectName: "rejillaHoras"
        Layout.fillWidth: true
        Layout.fillHeight: true
        clip: true
        contentHeight: 1360
        contentWidth: width
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        // Each time it is shown it starts an hour before now.
        function alAhora() { contentY = Math.min(linea.modelo.scrollInicial, Math.max(0, contentHeight - height)) }
        Component.onCompleted: alAhora()
        onVisibleChanged: if (visible) alAhora()
        onHeightChanged: if (contentY === 0) alAhora()

        Repeater {
            model: 25
            delegate: Item {
                required property int index
                y: 8 + 56 * index
                width: rejilla.width
                Rectangle { x: 58; width: parent.width - 58; height: 1; color: "#14FFFFFF" }
                Text {
                    textFormat: Text.PlainText
                    visible: parent.index < 24
                    y: -7
                    width: 50
                    horizontalAlignment: Text.AlignRight
                    text: (parent.index < 10 ? "0" : "") + parent.index + ":00"
                    color: MoxelTheme.textFaint
                    font.family: MoxelTheme.body
                    font.pixelSize: 11
                }
            }
        }
        Repeater {
            model: linea.modelo.bloques
            delegate: Rectangle {
                id: bloque
                required property int columna
                required property int carril
                required property int carriles
                required property real arriba
                required property real alto
                required property string titulo
                required property color tinte
                required property string icono
                required property string segunda
                required property string tooltip
                readonly property real anchoCarril: linea.anchoColumna / carriles
                x: 58 + columna * linea.anchoColumna + carril * anchoCarril + 2
                y: arriba + 8
                width: anchoCarril - 4
                height: alto
                radius: 6
                color: Qt.tint(MoxelTheme.card, Qt.rgba(bloque.tinte.r, bloque.tinte.g, bloque.tinte.b, 0.16))
                clip: true
                Rectangle { width: 4; height: parent.height; color: bloque.tinte }
                Column {
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.topMargin: 3
                    anchors.rightMargin: 4
                    Row {
                        spacing: 4
                        width: parent.width
                        Icono {
                            visible: linea.modelo.vista === 0 && bloque.height > 40
                            nombre: bloque.icono
                            tamano: 14
                            color: bloque.tinte
                        }
                        Text {
                            width: parent.width - 18
                            text: bloque.titulo
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            maximumLineCount: bloque.height > 40 ? 4 : 2
                            elide: Text.ElideRight
                            color: MoxelTheme.text
                            font.family: MoxelTheme.body
                            font.pixelSize: 12
                        }
                    }
                    Text {
                        visible: bloque.height > 40
                        width: parent.width
                        text: bloque.segunda
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: MoxelTheme.textSecondary
                        font.family: MoxelTheme.body
                        font.pixelSize: 11
                    }
                }
                HoverHandler { id: encima }
                // Its own text item: titles come from the service and calendars, never markup.
                MoxelToolTip { visible: encima.hovered; text: bloque.tooltip }
            }
        }
        // The "now" marker when today is on screen.
        Item {
            visible: linea.modelo.columnaHoy >= 0
            y: linea.modelo.ahoraY
            width: rejilla.width
            Rectangle { x: 58; width: parent.width - 58; height: 2; color: MoxelTheme.primary }
            Rectangle {
                x: 2; y: -10
                width: 50; height: 20; radius: 10
                color: MoxelTheme.primary
                Text {
                    textFormat: Text.PlainText
                    anchors.centerIn: parent
                    text: linea.modelo.ahoraTexto
                    color: MoxelTheme.textoSobreOro
                    font.family: MoxelTheme.body
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                }
            }
        }
    }
}
