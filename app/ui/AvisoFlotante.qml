pragma ComponentBehavior: Bound
import QtQuick
import Moxel

// The short floating message at the bottom of a screen. A new message replaces the one
// on show; red marks a failure.
Rectangle {
    id: aviso
    objectName: "avisoFlotante"
    property string texto: ""
    property bool fallo: false

    function mostrar(mensaje: string, milisegundos: int, esFallo: bool) {
        texto = mensaje;
        fallo = esFallo;
        reloj.interval = milisegundos > 0 ? milisegundos : 4000;
        reloj.restart();
        visible = true;
    }

    visible: false
    width: Math.min(560, Math.ceil(medida.advanceWidth) + 41)
    height: etiqueta.implicitHeight + 24
    radius: 10
    color: fallo ? MoxelTheme.error : MoxelTheme.field
    border.color: fallo ? "transparent" : MoxelTheme.cardBorder
    // A live region: a screen reader says the message as it appears.
    Accessible.role: Accessible.AlertMessage
    Accessible.name: texto

    Text {
        id: etiqueta
        textFormat: Text.PlainText
        objectName: "avisoTexto"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        horizontalAlignment: Text.AlignHCenter
        text: aviso.texto
        wrapMode: Text.Wrap
        color: MoxelTheme.text
        font.family: MoxelTheme.body
        font.pixelSize: 14
    }
    TextMetrics {
        id: medida
        text: aviso.texto
        font: etiqueta.font
    }
    Timer {
        id: reloj
        onTriggered: aviso.visible = false
    }
}
