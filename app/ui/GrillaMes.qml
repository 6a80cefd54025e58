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

    readonly property real desde: numero(minimo.getFullYear(), minimo.getMonth(), minimo.getDate())
    readonly property real hasta: numero(maximo.getFullYear(), maximo.getMonth(), maximo.getDate())
    function numero(anio: real, mes: real, dia: real): real {
        return anio * 10000 + mes * 100 + dia
    }

    delegate: Text {
        textFormat: Text.PlainText
        required property var model
        readonly property real dia: model.year * 10000 + model.month * 100 + model.day
        // Unbound, the cell reaches the grid through this file's context, which qmllint
        // cannot follow.
        readonly property bool valido: dia >= grilla.desde && dia <= grilla.hasta // qmllint disable unqualified
        horizontalAlignment: Text.AlignHCenter
        text: model.day
        color: !valido ? MoxelTheme.textFaint : model.month === grilla.month ? MoxelTheme.text : MoxelTheme.textSecondary
        font.family: MoxelTheme.body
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
