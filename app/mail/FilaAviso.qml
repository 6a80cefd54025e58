pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// One notice: what it waits for, its details and, while active, its two buttons.
ColumnLayout {
    id: fila
    required property int index
    required property int id
    required property string asunto
    required property string detalles
    required property bool activo
    required property string tipo
    required property string valor
    signal editar(int id, string tipo, string valor)
    signal dejarDeEsperar(int id)
    spacing: 0

    Rectangle { visible: fila.index > 0; Layout.fillWidth: true; implicitHeight: 1; color: "#14FFFFFF" }
    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 10
        Layout.bottomMargin: 10
        spacing: 12
        Icono {
            Layout.alignment: Qt.AlignTop
            nombre: fila.activo ? "circle" : "check"
            tamano: fila.activo ? 10 : 18
            color: fila.activo ? MoxelTheme.primary : MoxelTheme.success
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text { Layout.fillWidth: true; text: fila.asunto; textFormat: Text.PlainText; elide: Text.ElideRight; color: MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 15 }
            Text { Layout.fillWidth: true; text: fila.detalles; textFormat: Text.PlainText; wrapMode: Text.Wrap; color: MoxelTheme.textFaint; font.family: MoxelTheme.body; font.pixelSize: 12 }
        }
        TextLink {
            visible: fila.activo
            objectName: "editarAviso"
            text: "Editar"
            Accessible.description: fila.asunto
            onClicked: fila.editar(fila.id, fila.tipo, fila.valor)
        }
        TextLink {
            visible: fila.activo
            objectName: "dejarDeEsperar"
            text: "Dejar de esperar"
            Accessible.description: fila.asunto
            onClicked: fila.dejarDeEsperar(fila.id)
        }
    }
}
