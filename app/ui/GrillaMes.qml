import QtQuick
import QtQuick.Controls.Basic
import Moxel

// A month of days to pick one from; days outside `minimo` … `maximo` are dimmed and
// cannot be chosen. Days are compared by their calendar numbers: Qt 6.4 hands MonthGrid's
// days over as UTC midnights, which are another local day east or west of Greenwich.
// Deliberately without "pragma ComponentBehavior: Bound": MonthGrid gives every day cell
// a "pressed" context property, and Qt 6.4 cannot set one on a bound delegate's context
// (it warns "QQmlContext: Cannot set property on internal context" for each cell).
MonthGrid {
    id: grilla
    property date minimo
    property date maximo
    // The chosen day, at local midnight.
    signal elegido(date dia)
    // Page Up (-1) or Page Down (+1) on a day: the owner turns the month.
    signal moverMes(int delta)

    readonly property real desde: numero(minimo.getFullYear(), minimo.getMonth(), minimo.getDate())
    readonly property real hasta: numero(maximo.getFullYear(), maximo.getMonth(), maximo.getDate())
    function numero(anio: real, mes: real, dia: real): real {
        return anio * 10000 + mes * 100 + dia
    }

    delegate: Text {
        textFormat: Text.PlainText
        required property var model
        readonly property int indice: model.index
        readonly property real dia: model.year * 10000 + model.month * 100 + model.day
        // Unbound, the cell reaches the grid through this file's context, which qmllint
        // cannot follow.
        readonly property bool valido: dia >= grilla.desde && dia <= grilla.hasta // qmllint disable unqualified
        horizontalAlignment: Text.AlignHCenter
        text: model.day
        // Each day is a control: Tab reaches the days that can be chosen, arrows move a
        // day or a week, Enter and Space choose it.
        activeFocusOnTab: valido
        Accessible.role: Accessible.Button
        Accessible.name: new Date(model.year, model.month, model.day).toLocaleDateString(grilla.locale, "dddd d 'de' MMMM") // qmllint disable unqualified
        Accessible.onPressAction: grilla.elegirCelda(model.year, model.month, model.day) // qmllint disable unqualified
        Keys.onReturnPressed: grilla.elegirCelda(model.year, model.month, model.day) // qmllint disable unqualified
        Keys.onEnterPressed: grilla.elegirCelda(model.year, model.month, model.day) // qmllint disable unqualified
        Keys.onSpacePressed: grilla.elegirCelda(model.year, model.month, model.day) // qmllint disable unqualified
        Keys.onLeftPressed: grilla.enfocar(model.index - 1) // qmllint disable unqualified
        Keys.onRightPressed: grilla.enfocar(model.index + 1) // qmllint disable unqualified
        Keys.onUpPressed: grilla.enfocar(model.index - 7) // qmllint disable unqualified
        Keys.onDownPressed: grilla.enfocar(model.index + 7) // qmllint disable unqualified
        Keys.onPressed: (evento) => {
            if (evento.key === Qt.Key_PageUp || evento.key === Qt.Key_PageDown) {
                grilla.moverMes(evento.key === Qt.Key_PageUp ? -1 : 1) // qmllint disable unqualified
                evento.accepted = true
            }
        }
        AnilloFoco { radio: 6; visible: parent.activeFocus }
        color: !valido ? MoxelTheme.textFaint : model.month === grilla.month ? MoxelTheme.text : MoxelTheme.textSecondary
        font.family: MoxelTheme.body
    }
    function elegirCelda(anio: int, mes: int, dia: int) {
        const n = numero(anio, mes, dia)
        if (n >= desde && n <= hasta)
            elegido(new Date(anio, mes, dia))
    }
    // The day cell at `i` (0 … 41), if it can take the focus.
    function enfocar(i: int) {
        for (const celda of contentItem.children) {
            if (celda.indice === i && celda.activeFocusOnTab)
                celda.forceActiveFocus(Qt.TabFocusReason)
        }
    }
    onClicked: (fecha) => {
        const local = fecha.getHours() === 0 && fecha.getMinutes() === 0
        const dia = local ? new Date(fecha.getFullYear(), fecha.getMonth(), fecha.getDate())
                          : new Date(fecha.getUTCFullYear(), fecha.getUTCMonth(), fecha.getUTCDate())
        const n = numero(dia.getFullYear(), dia.getMonth(), dia.getDate())
        if (n >= desde && n <= hasta)
            elegido(dia)
    }
}
