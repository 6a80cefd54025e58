pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// The period's summary: spent and received, balance, daily average, count, the
// comparison with the previous period, the projection, the largest expense and, for the
// current month, the budget.
MoxelCard {
    id: tarjeta
    objectName: "resumenCard"
    required property FinanzasScreenModel modelo
    readonly property var r: modelo.resumen
    signal cambiarPresupuesto()
    implicitHeight: columna.implicitHeight + 2 * padding

    component Cifra: ColumnLayout {
        id: cifra
        property string titulo
        property string valor
        property color tono: MoxelTheme.text
        spacing: 2
        Text { textFormat: Text.PlainText; text: cifra.titulo; color: MoxelTheme.textFaint; font.family: MoxelTheme.body; font.pixelSize: 12 }
        Text { text: cifra.valor; textFormat: Text.PlainText; color: cifra.tono; font.family: MoxelTheme.display; font.pixelSize: 16; font.weight: Font.DemiBold }
    }

    ColumnLayout {
        id: columna
        width: parent.width
        spacing: 14

        RowLayout {
            Layout.fillWidth: true
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text { textFormat: Text.PlainText; text: "Gastado"; color: MoxelTheme.textSecondary; font.family: MoxelTheme.body; font.pixelSize: 13 }
                Text { textFormat: Text.PlainText; objectName: "gastado"; text: tarjeta.r.gastado ?? ""; color: MoxelTheme.text; font.family: MoxelTheme.display; font.pixelSize: 32; font.weight: Font.Bold }
            }
            ColumnLayout {
                spacing: 2
                Text { textFormat: Text.PlainText; text: "Ingresos"; color: MoxelTheme.textSecondary; font.family: MoxelTheme.body; font.pixelSize: 13; Layout.alignment: Qt.AlignRight }
                Text { textFormat: Text.PlainText; text: tarjeta.r.ingresos ?? ""; color: MoxelTheme.success; font.family: MoxelTheme.display; font.pixelSize: 22; font.weight: Font.DemiBold; Layout.alignment: Qt.AlignRight }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 24
            Cifra { titulo: "Balance"; valor: tarjeta.r.balance ?? ""; tono: tarjeta.r.balanceNegativo ? MoxelTheme.error : MoxelTheme.success }
            Cifra { titulo: "Promedio al día"; valor: tarjeta.r.promedioDia ?? "" }
            Cifra { titulo: "Movimientos"; valor: tarjeta.r.movimientos ?? "" }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            // 1: more than before (amber, up), 2: less (green, down), 0: neutral.
            Icono {
                visible: tarjeta.r.comparacionTono > 0
                nombre: tarjeta.r.comparacionTono === 1 ? "trending_up" : "trending_down"
                color: tarjeta.r.comparacionTono === 1 ? MoxelTheme.warning : MoxelTheme.success
                tamano: 18
            }
            Text {
                objectName: "comparacion"
                Layout.fillWidth: true
                text: tarjeta.r.comparacion ?? ""
                textFormat: Text.PlainText
                color: tarjeta.r.comparacionTono === 1 ? MoxelTheme.warning
                     : tarjeta.r.comparacionTono === 2 ? MoxelTheme.success : MoxelTheme.textSecondary
                font.family: MoxelTheme.body
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
        }
        Text {
            visible: text !== ""
            Layout.fillWidth: true
            text: tarjeta.r.proyeccion ?? ""
            textFormat: Text.PlainText
            color: MoxelTheme.textSecondary
            font.family: MoxelTheme.body
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
        Text {
            visible: text !== ""
            Layout.fillWidth: true
            text: tarjeta.r.mayor ?? ""
            textFormat: Text.PlainText
            color: MoxelTheme.textSecondary
            font.family: MoxelTheme.body
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }

        // The budget, only for the current month.
        TextLink {
            visible: (tarjeta.r.conPresupuesto ?? false) && !tarjeta.r.hayPresupuesto
            text: "Poner un presupuesto mensual"
            onClicked: tarjeta.cambiarPresupuesto()
        }
        ColumnLayout {
            objectName: "presupuesto"
            Layout.fillWidth: true
            visible: (tarjeta.r.conPresupuesto ?? false) && tarjeta.r.hayPresupuesto
            spacing: 6
            RowLayout {
                Layout.fillWidth: true
                Text { textFormat: Text.PlainText; text: "Presupuesto"; color: MoxelTheme.textSecondary; font.family: MoxelTheme.body; font.pixelSize: 14 }
                Item { Layout.fillWidth: true }
                Text { textFormat: Text.PlainText; text: tarjeta.r.presupuesto ?? ""; color: MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 14; font.weight: Font.DemiBold }
                TextLink { objectName: "cambiarPresupuesto"; text: "· cambiar"; onClicked: tarjeta.cambiarPresupuesto() }
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 8
                radius: 4
                color: "#1FFFFFFF"
                Rectangle {
                    width: parent.width * (tarjeta.r.presupuestoLlenado ?? 0)
                    height: parent.height
                    radius: 4
                    color: tarjeta.r.presupuestoColor ?? MoxelTheme.primary
                }
            }
            Text {
                objectName: "presupuestoLinea"
                text: tarjeta.r.presupuestoLinea ?? ""
                textFormat: Text.PlainText
                color: tarjeta.r.presupuestoColor ?? MoxelTheme.text
                font.family: MoxelTheme.body
                font.pixelSize: 14
            }
        }
    }
}
