pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// "Presupuesto del mes": one money field; an empty one means no budget.
Dialog {
    id: dialogo
    focus: true
    DevuelveFoco { popup: dialogo }
    objectName: "dialogoPresupuesto"
    signal guardar(string campo)
    modal: true
    title: "Presupuesto del mes"
    width: 380

    function abrirCon(campo: string) {
        monto.text = campo;
        open();
    }

    background: Rectangle { color: MoxelTheme.card; radius: MoxelTheme.radius; border.color: MoxelTheme.cardBorder }
    header: Text {
        text: dialogo.title
        padding: 20
        color: MoxelTheme.text
        font.family: MoxelTheme.display
        font.pixelSize: 18
        font.weight: Font.DemiBold
    }
    contentItem: CampoPesos {
        id: monto
        objectName: "campoPresupuesto"
        etiqueta: "Vacío = sin presupuesto"
    }
    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        TextLink { text: "Cancelar"; onClicked: dialogo.close() }
        GoldButton {
            objectName: "guardarPresupuesto"
            text: "Guardar"
            Layout.rightMargin: 16
            Layout.bottomMargin: 16
            onClicked: {
                dialogo.guardar(monto.text);
                dialogo.close();
            }
        }
    }
}
