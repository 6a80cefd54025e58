pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// The "Agenda" tab: _Filtros at the left, the fourteen-day list in the middle.
RowLayout {
    id: panel
    required property PlannerModel modelo
    spacing: 16

    MoxelCard {
        objectName: "filtros"
        Layout.preferredWidth: 230
        Layout.fillHeight: true
        padding: 14
        ColumnLayout {
            width: parent.width
            spacing: 6
            Text { textFormat: Text.PlainText; text: "Filtros"; color: MoxelTheme.text; font.family: MoxelTheme.display; font.pixelSize: 15; font.weight: Font.DemiBold }
            Repeater {
                model: panel.modelo.filtros
                delegate: Rectangle {
                    id: filtro
                    required property string clave
                    required property string nombre
                    required property string icono
                    required property int cuenta
                    required property bool elegido
                    required property color tinte
                    Layout.fillWidth: true
                    height: 34
                    radius: 8
                    color: elegido ? "#26C6A15B" : "transparent"
                    activeFocusOnTab: true
                    Accessible.role: Accessible.RadioButton
                    Accessible.name: filtro.nombre
                    Accessible.description: String(filtro.cuenta)
                    Accessible.checkable: true
                    Accessible.checked: filtro.elegido
                    Accessible.onPressAction: panel.modelo.filtro = filtro.clave
                    Keys.onReturnPressed: panel.modelo.filtro = filtro.clave
                    Keys.onEnterPressed: panel.modelo.filtro = filtro.clave
                    Keys.onSpacePressed: panel.modelo.filtro = filtro.clave
                    Keys.onUpPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.TabFocusReason)
                    Keys.onDownPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                    AnilloFoco { radio: 8; visible: filtro.activeFocus }
                    RowLayout {
                        anchors.fill: parent
                        anchors.leftMargin: 8
                        anchors.rightMargin: 8
                        Icono { nombre: filtro.icono; tamano: 16; color: filtro.tinte }
                        Text { textFormat: Text.PlainText; Layout.fillWidth: true; text: filtro.nombre; color: MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 13 }
                        Text { textFormat: Text.PlainText; text: filtro.cuenta; color: MoxelTheme.textSecondary; font.family: MoxelTheme.body; font.pixelSize: 12 }
                    }
                    MouseArea { anchors.fill: parent; onClicked: panel.modelo.filtro = filtro.clave }
                }
            }
            Rectangle { Layout.fillWidth: true; height: 1; color: "#1AFFFFFF" }
            Text { textFormat: Text.PlainText; text: "Calendarios"; color: MoxelTheme.text; font.family: MoxelTheme.display; font.pixelSize: 14 }
            Repeater {
                model: panel.modelo.fuentes
                delegate: MoxelCheckBox {
                    id: caja
                    required property string nombre
                    required property color tinte
                    required property bool mostrada
                    text: nombre
                    punto: caja.tinte
                    checked: caja.mostrada
                    onToggled: panel.modelo.alternarFuente(nombre)
                }
            }
        }
    }

    MoxelCard {
        Layout.fillWidth: true
        Layout.fillHeight: true
        padding: 14
        ColumnLayout {
            anchors.fill: parent
            spacing: 10
            RowLayout {
                Layout.fillWidth: true
                NavFecha {
                    anchoTitulo: 200
                    titulo: panel.modelo.tituloAgenda
                    onMover: delta => panel.modelo.mover(delta)
                }
                ChipPlanner { visible: !panel.modelo.esHoy; texto: "Hoy"; onClicked: panel.modelo.irHoy() }
                Item { Layout.fillWidth: true }
                Text { textFormat: Text.PlainText; text: "Ver completados"; color: MoxelTheme.textSecondary; font.family: MoxelTheme.body; font.pixelSize: 13 }
                Switch {
                    objectName: "verCompletados"
                    Accessible.name: "Ver completados"
                    checked: panel.modelo.verCompletados
                    onToggled: panel.modelo.verCompletados = checked
                }
            }
            Text {
                textFormat: Text.PlainText
                visible: panel.modelo.agendaVacia
                text: "Nada en estos días."
                color: MoxelTheme.textSecondary
                font.family: MoxelTheme.body
                font.pixelSize: 14
            }
            ListView {
                objectName: "listaAgenda"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                spacing: 6
                model: panel.modelo.filasAgenda
                delegate: Item {
                    id: fila
                    required property bool esSeccion
                    required property string titulo
                    required property int cuenta
                    required property string linea
                    required property color tinte
                    required property string icono
                    required property bool pasado
                    required property bool proximo
                    required property string fuente
                    width: ListView.view.width
                    height: esSeccion ? 30 : 52
                    Text {
                        visible: fila.esSeccion
                        anchors.bottom: parent.bottom
                        text: fila.titulo + "   " + fila.cuenta
                        textFormat: Text.PlainText
                        color: MoxelTheme.primary
                        font.family: MoxelTheme.display
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                    }
                    RowLayout {
                        visible: !fila.esSeccion
                        anchors.fill: parent
                        opacity: fila.pasado ? 0.5 : 1
                        spacing: 10
                        Rectangle {
                            width: 36; height: 36; radius: 18
                            color: Qt.rgba(fila.tinte.r, fila.tinte.g, fila.tinte.b, 0.18)
                            Icono { anchors.centerIn: parent; nombre: fila.icono; tamano: 18; color: fila.tinte }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 0
                            Text { Layout.fillWidth: true; text: fila.titulo; textFormat: Text.PlainText; elide: Text.ElideRight; color: MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 14 }
                            Text { text: fila.linea; textFormat: Text.PlainText; color: MoxelTheme.textSecondary; font.family: MoxelTheme.body; font.pixelSize: 12 }
                        }
                        Pill { visible: fila.proximo; label: "Próximo"; tint: MoxelTheme.primary }
                        Pill { label: fila.fuente; tint: fila.tinte }
                    }
                }
            }
        }
    }
}
