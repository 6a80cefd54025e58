pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// One song: its name and folder, its status and, while it goes up, its progress.
MoxelCard {
    id: fila
    required property string id
    required property string nombre
    required property string carpeta
    required property string etiqueta
    required property color color
    required property real progreso
    required property bool subiendo
    signal quitar(string id)
    padding: 14

    RowLayout {
        width: fila.width - 2 * fila.padding
        spacing: 12
        Icono { nombre: "music_note"; color: MoxelTheme.primary }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text { Layout.fillWidth: true; text: fila.nombre; textFormat: Text.PlainText; elide: Text.ElideRight; maximumLineCount: 1; color: MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 15 }
            Text { visible: fila.carpeta !== ""; text: fila.carpeta; textFormat: Text.PlainText; color: MoxelTheme.textFaint; font.family: MoxelTheme.body; font.pixelSize: 12 }
            BarraProgreso { visible: fila.subiendo; Layout.fillWidth: true; value: fila.progreso }
        }
        Text { objectName: "estadoPista"; text: fila.etiqueta; textFormat: Text.PlainText; color: fila.color; font.family: MoxelTheme.body; font.pixelSize: 13; Layout.maximumWidth: 320; elide: Text.ElideRight }
        Icono {
            nombre: "close"
            tamano: 18
            color: MoxelTheme.textFaint
            Accessible.role: Accessible.Button
            Accessible.name: "Quitar"
            Accessible.ignored: false
            activeFocusOnTab: true
            Accessible.onPressAction: fila.quitar(fila.id)
            Keys.onReturnPressed: fila.quitar(fila.id)
            Keys.onEnterPressed: fila.quitar(fila.id)
            Keys.onSpacePressed: fila.quitar(fila.id)
            AnilloFoco { radio: 4; visible: parent.activeFocus }
            TapHandler { onTapped: fila.quitar(fila.id) }
        }
    }
}
