pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// The shell's left column: the robot, its state, the sections and the footer.
Rectangle {
    id: barra
    required property ShellModel modelo
    color: MoxelTheme.sidebar

    Flickable {
        id: desplazable
        // The margin above is the Flickable's own, inside its clip, so that the robot's
        // halo fades out before the window's edge instead of being cut 20 px below it.
        anchors { left: parent.left; right: parent.right; top: parent.top; bottom: pie.top; margins: 20; topMargin: 0; bottomMargin: 8 }
        topMargin: 20
        contentHeight: columna.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

    ColumnLayout {
        id: columna
        width: desplazable.width
        spacing: 8

        RobotFigure {
            readonly property int alto: barra.modelo.alturaFigura(barra.height)
            visible: alto > 0
            Layout.alignment: Qt.AlignHCenter
            size: alto
            mood: barra.modelo.caraFigura
            colorName: barra.modelo.color
        }
        Text {
            textFormat: Text.PlainText
            objectName: "nombreRobot"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: barra.modelo.nombre
            color: MoxelTheme.text
            font.family: MoxelTheme.display
            font.pixelSize: 20
            font.weight: Font.DemiBold
        }
        Row {
            Layout.alignment: Qt.AlignHCenter
            spacing: 6
            readonly property color tinte: MoxelTheme.tinte(barra.modelo.tinteEnlace)
            Rectangle { anchors.verticalCenter: parent.verticalCenter; width: 8; height: 8; radius: 4; color: parent.tinte }
            Text { textFormat: Text.PlainText; objectName: "estadoEnlace"; text: barra.modelo.enlace; color: parent.tinte; font.family: MoxelTheme.body; font.pixelSize: 13 }
        }
        Flow {
            Layout.fillWidth: true
            Layout.topMargin: 4
            spacing: 6
            Repeater {
                model: barra.modelo.chips
                delegate: Rectangle {
                    id: chip
                    required property string etiqueta
                    required property string icono
                    required property bool tachado
                    required property int tono
                    readonly property color tinte: MoxelTheme.tinte(tono)
                    radius: 12
                    height: 26
                    width: fila.implicitWidth + 16
                    color: Qt.rgba(tinte.r, tinte.g, tinte.b, 0.12)
                    Row {
                        id: fila
                        anchors.centerIn: parent
                        spacing: 4
                        Icono {
                            anchors.verticalCenter: parent.verticalCenter
                            nombre: chip.icono
                            tamano: 15
                            color: chip.tinte
                        }
                        Text {
                            textFormat: Text.PlainText
                            anchors.verticalCenter: parent.verticalCenter
                            text: chip.etiqueta
                            font.strikeout: chip.tachado
                            color: chip.tinte
                            font.family: MoxelTheme.body
                            font.pixelSize: 12
                        }
                    }
                }
            }
        }
        Rectangle { Layout.fillWidth: true; Layout.topMargin: 6; implicitHeight: 1; color: "#14FFFFFF" }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
        Repeater {
            id: secciones
            model: barra.modelo.entradas
            delegate: AbstractButton {
                id: entrada
                required property string nombre
                required property string icono
                required property bool punto
                required property int index
                readonly property bool elegida: barra.modelo.seleccion === index
                Layout.fillWidth: true
                implicitHeight: 36
                text: nombre
                Accessible.role: Accessible.PageTab
                Accessible.name: nombre
                Accessible.selectable: true
                Accessible.selected: elegida
                onClicked: barra.modelo.seleccion = entrada.index
                Keys.onReturnPressed: barra.modelo.seleccion = entrada.index
                Keys.onEnterPressed: barra.modelo.seleccion = entrada.index
                // Up and Down walk the sections without leaving the list.
                Keys.onUpPressed: if (index > 0) nextItemInFocusChain(false).forceActiveFocus(Qt.TabFocusReason)
                Keys.onDownPressed: if (index < secciones.count - 1) nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                onActiveFocusChanged: if (activeFocus) desplazable.contentY = Math.max(0, Math.min(y + parent.y + columna.y - desplazable.height / 2, desplazable.contentHeight - desplazable.height))
                background: Rectangle {
                    radius: 10
                    color: entrada.elegida ? "#24C6A15B" : (entrada.hovered ? "#0DFFFFFF" : "transparent")
                    AnilloFoco { radio: 10; visible: entrada.visualFocus }
                }
                contentItem: RowLayout {
                    spacing: 12
                    Icono { Layout.leftMargin: 12; nombre: entrada.icono; color: entrada.elegida ? MoxelTheme.primary : MoxelTheme.textSecondary }
                    Text {
                        textFormat: Text.PlainText
                        text: entrada.nombre
                        color: entrada.elegida ? MoxelTheme.primary : MoxelTheme.textSecondary
                        font.family: MoxelTheme.body
                        font.pixelSize: 14
                        font.weight: entrada.elegida ? Font.DemiBold : Font.Normal
                    }
                    Rectangle { visible: entrada.punto; width: 6; height: 6; radius: 3; color: MoxelTheme.primary }
                    Item { Layout.fillWidth: true }
                }
            }
        }
        }
    }
    }

    ColumnLayout {
        id: pie
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 20; topMargin: 0 }
        spacing: 4
        Rectangle { Layout.fillWidth: true; Layout.bottomMargin: 6; implicitHeight: 1; color: "#14FFFFFF" }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Text { textFormat: Text.PlainText; Layout.fillWidth: true; elide: Text.ElideRight; text: barra.modelo.firmware; color: MoxelTheme.textSecondary; font.family: MoxelTheme.body; font.pixelSize: 12 }
            Pill { visible: barra.modelo.versionNueva !== ""; Layout.maximumWidth: 120; label: barra.modelo.versionNueva; tint: MoxelTheme.success }
        }
        Text { textFormat: Text.PlainText; Layout.fillWidth: true; elide: Text.ElideRight; text: barra.modelo.estadoFirmware; color: MoxelTheme.textFaint; font.family: MoxelTheme.body; font.pixelSize: 11 }
        Row {
            spacing: 14
            TextLink { text: "Soporte"; onClicked: Qt.openUrlExternally(Servicios.servicioBase + "/soporte") }
            TextLink { text: "Novedades"; onClicked: Qt.openUrlExternally(Servicios.servicioBase + "/novedades") }
        }
    }
}
