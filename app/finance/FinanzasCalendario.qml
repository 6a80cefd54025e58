pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// A month picker between `minimo` and `maximo`, opened at `inicio`.
Popup {
    id: calendario
    focus: true
    DevuelveFoco { popup: calendario }
    property date inicio
    property date minimo
    property date maximo
    signal elegido(date dia)
    modal: true
    padding: 16
    onAboutToShow: {
        grilla.year = inicio.getFullYear();
        grilla.month = inicio.getMonth();
    }
    background: Rectangle { color: MoxelTheme.card; radius: MoxelTheme.radius; border.color: MoxelTheme.cardBorder }

    contentItem: ColumnLayout {
        RowLayout {
            ToolButton {
                id: anterior
                Accessible.name: "Mes anterior"
                background: Item { AnilloFoco { radio: 6; visible: anterior.visualFocus } }
                contentItem: Icono { nombre: "chevron_left" }
                onClicked: grilla.month === 0 ? (grilla.month = 11, grilla.year -= 1) : grilla.month -= 1
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: grilla.title
                color: MoxelTheme.text
                font.family: MoxelTheme.body
            }
            ToolButton {
                id: siguiente
                Accessible.name: "Mes siguiente"
                background: Item { AnilloFoco { radio: 6; visible: siguiente.visualFocus } }
                contentItem: Icono { nombre: "chevron_right" }
                onClicked: grilla.month === 11 ? (grilla.month = 0, grilla.year += 1) : grilla.month += 1
            }
        }
        DayOfWeekRow { id: semana; Layout.fillWidth: true }
        // Monday first whatever the system's locale.
        Binding { target: semana; property: "locale"; value: Idioma.locale }
        Binding { target: grilla; property: "locale"; value: Idioma.locale }
        GrillaMes {
            id: grilla
            Layout.fillWidth: true
            minimo: calendario.minimo
            maximo: calendario.maximo
            onMoverMes: (delta) => delta < 0 ? anterior.clicked() : siguiente.clicked()
            onElegido: (dia) => {
                calendario.elegido(dia);
                calendario.close();
            }
        }
    }
}
