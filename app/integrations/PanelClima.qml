pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// The weather city.
ColumnLayout {
    id: panel
    objectName: "panelClima"
    required property MoxelController controller
    required property string clave
    signal terminado(string texto)
    spacing: 14

    ClimaPanel {
        id: modelo
        controller: panel.controller
        onAviso: (texto) => aviso.mostrar(texto, 4000, true)
        onTerminado: (texto) => panel.terminado(texto)
    }

    TextoPanel { Layout.fillWidth: true; text: "Indica tu ciudad para que Moxel consulte la temperatura, probabilidad de lluvia y te recomiende si llevar paraguas o chaqueta." }
    Text { textFormat: Text.PlainText; text: "Ciudad para el clima"; color: MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 13; font.weight: Font.DemiBold }
    MoxelField {
        id: campo
        objectName: "campoCiudad"
        Layout.fillWidth: true
        etiqueta: "Ej: Pereira, Bogotá, Madrid, Medellín"
        text: modelo.ciudadActual()
        onAccepted: modelo.guardar(text)
    }
    GoldButton {
        Layout.fillWidth: true
        text: modelo.guardando ? "Guardando…" : "Guardar ciudad"
        cargando: modelo.guardando
        onClicked: modelo.guardar(campo.text)
    }
    AvisoFlotante { id: aviso; Layout.alignment: Qt.AlignHCenter }
}
