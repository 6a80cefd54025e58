pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// "Histórico": the last twelve months; a click shows that month.
MoxelCard {
    id: tarjeta
    objectName: "historico"
    required property FinanzasScreenModel modelo
    visible: modelo.historico.cuantos > 0
    implicitHeight: columna.implicitHeight + 2 * padding

    ColumnLayout {
        id: columna
        width: parent.width
        spacing: 10
        SectionHeader {
            Layout.fillWidth: true
            title: "Histórico"
            subtitle: "Últimos 12 meses · toca uno para verlo"
        }
        Repeater {
            model: tarjeta.modelo.historico
            delegate: Rectangle {
                id: mes
                required property int off
                required property string etiqueta
                required property bool conMovimientos
                required property real gasto
                required property real ingreso
                required property string gastoTexto
                required property string ingresoTexto
                required property string balance
                required property bool negativo
                required property bool resaltado
                Layout.fillWidth: true
                implicitHeight: filaMes.implicitHeight + 16
                radius: 10
                color: resaltado ? "#26C6A15B" : "transparent"
                RowLayout {
                    id: filaMes
                    anchors.fill: parent
                    anchors.margins: 8
                    spacing: 12
                    Text {
                        Layout.preferredWidth: 76
                        text: mes.etiqueta
                        textFormat: Text.PlainText
                        color: mes.conMovimientos ? MoxelTheme.text : MoxelTheme.textFaint
                        font.family: MoxelTheme.body
                        font.pixelSize: 13
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        visible: mes.conMovimientos
                        spacing: 3
                        Rectangle { implicitHeight: 4; radius: 2; color: MoxelTheme.primary; Layout.preferredWidth: Math.max(2, parent.width * mes.gasto) }
                        Rectangle { implicitHeight: 4; radius: 2; color: MoxelTheme.success; Layout.preferredWidth: Math.max(2, parent.width * mes.ingreso) }
                    }
                    Text {
                        textFormat: Text.PlainText
                        visible: mes.conMovimientos
                        text: mes.gastoTexto + "  " + mes.ingresoTexto
                        color: MoxelTheme.textSecondary
                        font.family: MoxelTheme.body
                        font.pixelSize: 12
                    }
                    Text {
                        textFormat: Text.PlainText
                        visible: mes.conMovimientos
                        text: mes.balance
                        color: mes.negativo ? MoxelTheme.error : MoxelTheme.success
                        font.family: MoxelTheme.body
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                    }
                    Text {
                        textFormat: Text.PlainText
                        visible: !mes.conMovimientos
                        Layout.fillWidth: true
                        text: "sin movimientos"
                        color: MoxelTheme.textFaint
                        font.family: MoxelTheme.body
                        font.pixelSize: 12
                    }
                }
                activeFocusOnTab: true
                Accessible.role: Accessible.Button
                Accessible.name: mes.etiqueta + ", " + mes.balance
                Accessible.onPressAction: tarjeta.modelo.ir("mes", mes.off)
                Keys.onReturnPressed: tarjeta.modelo.ir("mes", mes.off)
                Keys.onEnterPressed: tarjeta.modelo.ir("mes", mes.off)
                Keys.onSpacePressed: tarjeta.modelo.ir("mes", mes.off)
                AnilloFoco { radio: 8; visible: parent.activeFocus }
                TapHandler { onTapped: tarjeta.modelo.ir("mes", mes.off) }
            }
        }
    }
}
