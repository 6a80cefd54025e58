pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// "Ideas": what the user asked the robot to jot down, by day.
Item {
    id: pantalla
    objectName: "ideasScreen"
    required property MoxelController controller
    // The robot's ideas, which the screen reads and changes.
    required property NotasService notas

    IdeasModel {
        id: ideas
        servicio: pantalla.notas
        onAviso: (texto, fallo) => avisoIdeas.mostrar(texto, 4000, fallo)
    }
    // A view asked for with the section: "nueva" opens the idea sheet, "borrar" the
    // delete confirmation of the first idea once the list shows it.
    property bool borrarAlMostrar: false
    Component.onCompleted: {
        ideas.iniciar()
        const vista = ideas.vistaPedida()
        if (vista === IdeasModel.VistaNueva)
            hoja.abrir()
        borrarAlMostrar = vista === IdeasModel.VistaBorrar
    }
    function borrarPrimera() {
        for (let i = 0; borrarAlMostrar && i < lista.count; ++i) {
            const fila = lista.itemAtIndex(i) as FilaIdea
            if (fila && fila.tipo === IdeasModel.FilaIdea) {
                borrarAlMostrar = false
                confirmar.pedir(fila.id, fila.texto)
            }
        }
    }

    RowLayout {
        id: cabecera
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 32
        anchors.bottomMargin: 0
        PageHeader { Layout.fillWidth: true; title: "Ideas" }
        Icono {
            objectName: "refrescarIdeas"
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: 8
            nombre: "refresh"
            color: MoxelTheme.textSecondary
            Accessible.role: Accessible.Button
            Accessible.name: "Actualizar"
            Accessible.ignored: false
            activeFocusOnTab: true
            Accessible.onPressAction: ideas.refrescar()
            Keys.onReturnPressed: ideas.refrescar()
            Keys.onEnterPressed: ideas.refrescar()
            Keys.onSpacePressed: ideas.refrescar()
            AnilloFoco { radio: 4; visible: parent.activeFocus }
            TapHandler { onTapped: ideas.refrescar() }
        }
    }

    ListView {
        id: lista
        objectName: "listaIdeas"
        anchors.top: cabecera.bottom
        anchors.topMargin: 8
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 32
        anchors.rightMargin: 32
        clip: true
        spacing: 10
        model: ideas.filas
        // Pulling the list down past its top reads it again.
        onDragEnded: if (contentY < originY - 80) ideas.refrescar()
        onCountChanged: if (pantalla.borrarAlMostrar) buscarPrimera.restart()
        delegate: FilaIdea {
            width: lista.width
            onBorrar: (id, texto) => confirmar.pedir(id, texto)
            onEscribir: hoja.abrir()
        }
    }

    MoxelDialog {
        id: confirmar
        objectName: "borrarIdea"
        property string idNota: ""
        property string texto: ""
        function pedir(id: string, t: string) { idNota = id; texto = t; open() }
        width: Math.min(440, pantalla.width - 48)
        title: "Borrar idea"
        icono: "delete"
        peligro: true
        contentItem: Text {
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: "\"" + confirmar.texto + "\""
            color: MoxelTheme.textSecondary
            font.family: MoxelTheme.body
            font.pixelSize: 14
        }
        footer: RowLayout {
            spacing: 8
            Item { Layout.fillWidth: true }
            TextLink { text: "Cancelar"; onClicked: confirmar.reject() }
            BotonBorrar {
                objectName: "confirmarBorrar"
                Layout.rightMargin: 24
                Layout.bottomMargin: 20
                relleno: true
                text: "Borrar"
                onClicked: confirmar.accept()
            }
        }
        onAccepted: ideas.borrar(idNota)
    }

    Shortcut { sequence: "Ctrl+N"; onActivated: hoja.abrir() }
    // The rows are made after the count changes: looked for once they are.
    Timer { id: buscarPrimera; interval: 0; onTriggered: pantalla.borrarPrimera() }

    NuevaIdeaSheet {
        id: hoja
        modelo: ideas
        onGuardar: texto => ideas.guardar(texto)
    }

    AvisoFlotante {
        id: avisoIdeas
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
    }
}
