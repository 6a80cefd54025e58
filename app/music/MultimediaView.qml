pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Dialogs
import QtQuick.Layouts
import Moxel

// "Multimedia": the songs on the robot's card, and the ones going there.
Item {
    id: vista
    objectName: "multimediaView"
    required property MoxelController controller

    MultimediaModel {
        id: multimedia
        controller: vista.controller
        biblioteca: Servicios.musicaSd
    }
    Component.onCompleted: if (multimedia.pedidoDelEntorno()) dialogoCarpeta.abrir()

    // The header stays and the songs scroll under it: a card of thousands of songs builds
    // only the rows in sight. (Qt 6.4 builds no bound header or footer of a list.)
    ColumnLayout {
        id: cabecera
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 32
        anchors.bottomMargin: 0
        spacing: 16
        PageHeader {
            Layout.fillWidth: true
            title: "Multimedia"
            subtitle: "La música de Moxel vive en su tarjeta SD"
            hint: "Arrastra mp3 aquí. Moxel los baja solo y los reproduce sin internet."
        }
        MoxelCard {
            objectName: "sinRobot"
            visible: multimedia.sinRobot
            Text { textFormat: Text.PlainText; text: "Empareja un Moxel para usar su biblioteca."; color: MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 15 }
        }
        Flow {
            visible: !multimedia.sinRobot
            Layout.fillWidth: true
            spacing: 8
            ChipCarpeta { texto: "Todo"; elegido: multimedia.carpeta === ""; onTocado: multimedia.seleccionar("") }
            Repeater {
                model: multimedia.carpetas
                delegate: ChipCarpeta {
                    required property string nombre
                    texto: nombre
                    icono: "folder"
                    elegido: multimedia.carpeta === nombre
                    onTocado: multimedia.seleccionar(nombre)
                }
            }
            ChipCarpeta { objectName: "nuevaCarpeta"; texto: "Nueva carpeta"; icono: "create_new_folder"; onTocado: dialogoCarpeta.abrir() }
            ChipCarpeta { objectName: "agregarMp3"; texto: "Agregar mp3"; icono: "library_add"; onTocado: selector.open() }
            ChipCarpeta { visible: multimedia.carpeta !== ""; texto: "Borrar carpeta"; icono: "delete"; onTocado: multimedia.borrarCarpeta() }
        }
        RowLayout {
            objectName: "progresoTotal"
            visible: multimedia.subiendo
            Layout.fillWidth: true
            BarraProgreso { Layout.fillWidth: true; value: multimedia.progreso }
            Text { objectName: "enEspera"; visible: multimedia.enEspera > 0; text: multimedia.enEspera + " en espera"; textFormat: Text.PlainText; color: MoxelTheme.textSecondary; font.family: MoxelTheme.body; font.pixelSize: 13 }
            TextLink { objectName: "cancelarSubidas"; text: "Cancelar"; onClicked: multimedia.cancelarTodo() }
        }
    }

    ListView {
        id: lista
        objectName: "listaPistas"
        anchors.top: cabecera.bottom
        anchors.topMargin: 16
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 32
        anchors.rightMargin: 32
        clip: true
        spacing: 16
        bottomMargin: 32
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}
        model: multimedia.sinRobot ? null : multimedia.pistas
        delegate: FilaPista {
            width: lista.width
            onQuitar: id => multimedia.borrar(id)
        }
    }
    MoxelCard {
        objectName: "pistasVacia"
        visible: !multimedia.sinRobot && multimedia.vacia
        anchors.top: cabecera.bottom
        anchors.topMargin: 16
        anchors.left: parent.left
        anchors.leftMargin: 32
        Row {
            spacing: 12
            Icono { nombre: "library_music"; tamano: 28; color: MoxelTheme.primary }
            Text { textFormat: Text.PlainText; anchors.verticalCenter: parent.verticalCenter; text: "Arrastra canciones o carpetas aquí"; color: MoxelTheme.textSecondary; font.family: MoxelTheme.body; font.pixelSize: 15 }
        }
    }

    // The whole view takes drops of files and folders from the system.
    DropArea {
        anchors.fill: parent
        enabled: !multimedia.sinRobot
        onEntered: drag => { drag.accepted = drag.hasUrls; multimedia.arrastre(drag.hasUrls) }
        onExited: multimedia.arrastre(false)
        onDropped: drop => multimedia.soltar(drop.urls)
    }
    Rectangle {
        objectName: "capaSoltar"
        anchors.fill: parent
        anchors.margins: 12
        visible: multimedia.arrastrando
        color: "#CC080706"
        radius: MoxelTheme.radius
        border.color: MoxelTheme.primary
        border.width: 2
        Text {
            anchors.centerIn: parent
            text: multimedia.textoSoltar
            textFormat: Text.PlainText
            color: MoxelTheme.primary
            font.family: MoxelTheme.display
            font.pixelSize: 22
        }
    }

    FileDialog {
        id: selector
        title: "Agregar mp3"
        fileMode: FileDialog.OpenFiles
        nameFilters: ["Audio (*.mp3 *.m4a *.wav *.flac *.ogg *.aac)"]
        onAccepted: multimedia.soltar(selectedFiles)
    }

    MoxelDialog {
        id: dialogoCarpeta
        objectName: "dialogoCarpeta"
        function abrir() { campo.text = ""; error.text = ""; open() }
        function crear() {
            error.text = multimedia.nuevaCarpeta(campo.text)
            if (error.text === "")
                close()
        }
        title: "Nueva carpeta"
        icono: "create_new_folder"
        width: 380
        onOpened: campo.forceActiveFocus()
        ColumnLayout {
            anchors.left: parent.left
            anchors.right: parent.right
            MoxelField { id: campo; objectName: "campoCarpeta"; Layout.fillWidth: true; etiqueta: "Nombre"; onAccepted: dialogoCarpeta.crear() }
            Text { id: error; textFormat: Text.PlainText; objectName: "errorCarpeta"; visible: text !== ""; color: MoxelTheme.error; font.family: MoxelTheme.body; font.pixelSize: 12 }
        }
        footer: RowLayout {
            spacing: 8
            Item { Layout.fillWidth: true }
            TextLink { text: "Cancelar"; onClicked: dialogoCarpeta.reject() }
            GoldButton { Layout.rightMargin: 24; Layout.bottomMargin: 24; text: "Crear"; onClicked: dialogoCarpeta.crear() }
        }
    }
}
