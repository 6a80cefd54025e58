pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// "Presupuesto del mes": one money field; an empty one means no budget.
MoxelDialog {
    id: dialogo
    objectName: "dialogoPresupuesto"
    signal guardar(string campo)
    title: "Presupuesto del mes"
    icono: "savings"
    width: 380

    function abrirCon(campo: string) {
        monto.text = campo;
        open();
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
            Layout.rightMargin: 24
            Layout.bottomMargin: 20
            onClicked: {
                dialogo.guardar(monto.text);
                dialogo.close();
            }
        }
    }
}
