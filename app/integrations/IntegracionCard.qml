pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// One store entry: icon, name, description, where it works (or "Por configurar") and
// the install button. Tapping the card opens its settings.
MoxelCard {
    id: tarjeta
    required property string clave
    required property string nombre
    required property string descripcion
    required property string icono
    required property color tono
    required property bool instalado
    required property bool porConfigurar
    required property string estado
    required property int plataforma
    signal abrir()
    signal instalar()

    padding: 16
    tappable: true
    onTap: abrir()
    implicitHeight: 200
    Accessible.role: Accessible.Button
    Accessible.name: nombre

    ColumnLayout {
        width: parent.width
        height: parent.height
        spacing: 8
        Rectangle {
            implicitWidth: 44
            implicitHeight: 44
            radius: 12
            color: Qt.rgba(tarjeta.tono.r, tarjeta.tono.g, tarjeta.tono.b, 0.18)
            Icono { anchors.centerIn: parent; nombre: tarjeta.icono; tamano: 24; color: tarjeta.tono }
        }
        Text { textFormat: Text.PlainText; Layout.fillWidth: true; text: tarjeta.nombre; elide: Text.ElideRight; maximumLineCount: 1; color: MoxelTheme.text; font.family: MoxelTheme.display; font.pixelSize: 16; font.weight: Font.DemiBold }
        Text { textFormat: Text.PlainText; Layout.fillWidth: true; text: tarjeta.descripcion; wrapMode: Text.Wrap; maximumLineCount: 3; elide: Text.ElideRight; color: MoxelTheme.textSecondary; font.family: MoxelTheme.body; font.pixelSize: 13 }
        Item { Layout.fillHeight: true }
        RowLayout {
            Layout.fillWidth: true
            Icono {
                nombre: tarjeta.plataforma === Tienda.Pc ? "computer" : tarjeta.plataforma === Tienda.Movil ? "smartphone" : "devices"
                tamano: 16
                color: tarjeta.porConfigurar ? MoxelTheme.warning : MoxelTheme.textFaint
            }
            Text {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: tarjeta.estado
                elide: Text.ElideRight
                color: tarjeta.porConfigurar ? MoxelTheme.warning : MoxelTheme.textFaint
                font.family: MoxelTheme.body
                font.pixelSize: 12
            }
            BotonInstalar { objectName: "botonInstalar"; instalado: tarjeta.instalado; onPulsado: tarjeta.instalar() }
        }
    }
}
