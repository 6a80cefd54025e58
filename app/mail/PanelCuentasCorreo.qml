pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// The "apple_mail" settings content: the desktop mail program (Outlook's accounts on Windows).
ColumnLayout {
    id: panel
    required property CuentasCorreoModel cuentas
    spacing: 12
    Text {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: panel.cuentas.texto
        wrapMode: Text.Wrap
        color: MoxelTheme.textSecondary
        font.family: MoxelTheme.body
        font.pixelSize: 14
    }
    Repeater {
        id: lista
        model: panel.cuentas
        delegate: RowLayout {
            id: fila
            required property string direccion
            required property string nombre
            spacing: 10
            Icono { nombre: "mail"; color: MoxelTheme.primary }
            ColumnLayout {
                spacing: 0
                Text { text: fila.direccion; textFormat: Text.PlainText; color: MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 14 }
                Text { visible: fila.nombre !== ""; text: fila.nombre; textFormat: Text.PlainText; color: MoxelTheme.textFaint; font.family: MoxelTheme.body; font.pixelSize: 12 }
            }
        }
    }
    Text {
        Layout.fillWidth: true
        visible: lista.count === 0
        text: panel.cuentas.nota
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: MoxelTheme.textFaint
        font.family: MoxelTheme.body
        font.pixelSize: 13
    }
}
