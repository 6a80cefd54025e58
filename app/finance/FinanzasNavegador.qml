pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// The period selector and the navigator: previous, the period's name, "Volver a hoy",
// and the next arrow (only back in time) or a spinner while loading.
ColumnLayout {
    id: nav
    required property FinanzasScreenModel modelo
    readonly property var r: modelo.resumen
    spacing: 12

    RowLayout {
        spacing: 8
        Repeater {
            model: [["dia", "Día"], ["semana", "Semana"], ["mes", "Mes"], ["anio", "Año"]]
            delegate: Button {
                id: opcion
                required property var modelData
                readonly property bool elegida: nav.modelo.periodo === modelData[0]
                text: modelData[1]
                checkable: true
                checked: elegida
                onClicked: nav.modelo.ir(modelData[0], 0)
                contentItem: Text {
                    textFormat: Text.PlainText
                    text: opcion.text
                    color: opcion.elegida ? MoxelTheme.textoSobreOro : MoxelTheme.textSecondary
                    font.family: MoxelTheme.body
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    horizontalAlignment: Text.AlignHCenter
                }
                background: Rectangle {
                    radius: 16
                    implicitWidth: 84
                    implicitHeight: 34
                    color: opcion.elegida ? MoxelTheme.primary : MoxelTheme.field
                    AnilloFoco { radio: 16; visible: opcion.visualFocus }
                }
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        ToolButton {
            id: anterior
            objectName: "anterior"
            Accessible.name: "Periodo anterior"
            background: Item { AnilloFoco { radio: 6; visible: anterior.visualFocus } }
            contentItem: Icono { nombre: "chevron_left"; tamano: 26 }
            onClicked: nav.modelo.anterior()
        }
        Text {
            objectName: "etiquetaPeriodo"
            text: nav.r.etiqueta ?? ""
            textFormat: Text.PlainText
            color: MoxelTheme.text
            font.family: MoxelTheme.display
            font.pixelSize: 18
            font.weight: Font.DemiBold
        }
        TextLink {
            visible: nav.modelo.pasado
            text: "Volver a hoy"
            onClicked: nav.modelo.ir(nav.modelo.periodo, 0)
        }
        Item { Layout.fillWidth: true }
        BusyIndicator {
            visible: nav.modelo.cargando
            running: visible
            implicitWidth: 32
            implicitHeight: 32
        }
        ToolButton {
            id: siguiente
            objectName: "siguiente"
            Accessible.name: "Periodo siguiente"
            visible: !nav.modelo.cargando
            // Unavailable on the current period rather than disabled: it stays on the Tab
            // path and says why it does nothing.
            readonly property bool disponible: nav.modelo.pasado
            Accessible.description: disponible ? "" : "No disponible: ya es el periodo actual"
            opacity: disponible ? 1 : 0.35
            background: Item { AnilloFoco { radio: 6; visible: siguiente.visualFocus } }
            contentItem: Icono { nombre: "chevron_right"; tamano: 26 }
            onClicked: nav.modelo.siguiente()
        }
    }
}
