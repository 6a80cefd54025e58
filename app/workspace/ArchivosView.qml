pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// The "Archivos" section: the workspace folder by folder, the search, "Nuevo" and the
// per-file actions. All state and flows live in ArchivosModel.
Item {
    id: vista
    objectName: "archivosView"
    required property var controller
    readonly property ArchivosModel modelo: archivos

    ArchivosModel {
        id: archivos
        workspace: Servicios.workspace
        onMenuNuevoPedido: menuNuevo.open()
    }
    Component.onDestruction: archivos.activa = false
    // A view asked for with the section, read by the model once the view stands.
    Component.onCompleted: {
        const pedida = DesktopNav.tomarVista("Archivos")
        if (pedida !== "")
            Qt.callLater(archivos.mostrar, pedida)
    }

    // "Enviar por correo": the dialog is built for each file, over that file's model.
    Connections {
        target: archivos
        function onCorreoPedido(ruta: string) {
            const modelo = Servicios.correoPara(ruta)
            if (!modelo)
                return
            correo.setSource("../mail/EnviarCorreo.qml", { modelo: modelo })
        }
    }
    // The size of the view, so that the dialog it builds centres on it.
    Loader {
        id: correo
        anchors.fill: parent
        Connections {
            target: correo.item
            ignoreUnknownSignals: true
            function onAvisar(texto: string) { aviso.mostrar(texto, 4000, false) }
        }
    }

    DialogosArchivos {
        id: dialogos
        anchors.fill: parent
        dialogos: archivos.dialogos
        aviso: aviso
    }

    DropArea {
        anchors.fill: parent
        onDropped: (drop) => {
            if (drop.hasUrls)
                archivos.soltar(drop.urls)
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 32
        spacing: 16

        // Header: title, breadcrumb and the file-manager buttons.
        RowLayout {
            Layout.fillWidth: true
            ColumnLayout {
                spacing: 4
                Text {
                    textFormat: Text.PlainText
                    objectName: "archivosTitulo"
                    text: archivos.titulo
                    color: MoxelTheme.text
                    font.family: MoxelTheme.display
                    font.pixelSize: 26
                    font.weight: Font.DemiBold
                }
                Row {
                    spacing: 6
                    Repeater {
                        model: archivos.migas
                        delegate: Row {
                            id: miga
                            required property var modelData
                            required property int index
                            spacing: 6
                            Icono { visible: miga.index > 0; nombre: "chevron_right"; tamano: 14; color: MoxelTheme.textFaint; anchors.verticalCenter: parent.verticalCenter }
                            Text {
                                text: miga.modelData.nombre
                                textFormat: Text.PlainText
                                color: miga.modelData.ultima ? MoxelTheme.textSecondary : MoxelTheme.primary
                                font.family: MoxelTheme.body
                                font.pixelSize: 13
                                font.underline: !miga.modelData.ultima
                                activeFocusOnTab: !miga.modelData.ultima
                                Accessible.role: miga.modelData.ultima ? Accessible.StaticText : Accessible.Link
                                Accessible.name: miga.modelData.nombre
                                Accessible.onPressAction: archivos.abrirCarpeta(miga.modelData.ruta)
                                Keys.onReturnPressed: archivos.abrirCarpeta(miga.modelData.ruta)
                                Keys.onEnterPressed: archivos.abrirCarpeta(miga.modelData.ruta)
                                Keys.onSpacePressed: archivos.abrirCarpeta(miga.modelData.ruta)
                                AnilloFoco { radio: 4; visible: parent.activeFocus }
                                TapHandler {
                                    enabled: !miga.modelData.ultima
                                    onTapped: archivos.abrirCarpeta(miga.modelData.ruta)
                                }
                            }
                        }
                    }
                }
            }
            Item { Layout.fillWidth: true }
            BotonContorno { text: archivos.textoAbrirRaiz; icono: "folder_open"; onClicked: archivos.revelarRaiz() }
            BotonContorno {
                text: archivos.anclando ? "" : "Anclar en la barra lateral"
                icono: archivos.anclando ? "" : "push_pin"
                enabled: !archivos.anclando
                onClicked: archivos.anclar()
                BusyIndicator { anchors.centerIn: parent; running: archivos.anclando; visible: running; width: 22; height: 22 }
            }
        }

        // Tool bar.
        Flow {
            Layout.fillWidth: true
            spacing: 12
            GoldButton {
                id: nuevo
                objectName: "botonNuevo"
                text: "Nuevo"
                enabled: archivos.preparado
                MoxelToolTip { visible: nuevo.hovered; text: "Crear un archivo nuevo (Ctrl+N)" }
                onClicked: menuNuevo.open()
                MenuNuevo {
                    id: menuNuevo
                    y: nuevo.height
                    plantillas: archivos.plantillas
                    onElegida: (id) => archivos.crear(id)
                }
            }
            BotonContorno { text: "Traer archivos"; icono: "download"; enabled: archivos.preparado; onClicked: archivos.traer() }
            MoxelField {
                id: buscador
                objectName: "archivosBuscar"
                Accessible.name: "Buscar"
                width: 300
                placeholderText: archivos.pista
                text: archivos.texto
                onTextEdited: archivos.texto = text
                MoxelToolTip { visible: buscador.hovered; text: "Buscar (Ctrl+F)" }
                Icono {
                    anchors.right: parent.right
                    anchors.rightMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !archivos.ocupado
                    nombre: "search"
                    color: MoxelTheme.textFaint
                }
                BusyIndicator {
                    anchors.right: parent.right
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    height: 20
                    running: archivos.ocupado
                    visible: running
                }
            }
            Row {
                id: alcance
                HoverHandler { id: sobreAlcance }
                MoxelToolTip { visible: sobreAlcance.hovered; text: archivos.ayudaAlcance }
                Repeater {
                    model: [{ valor: 0, texto: "Workspace" }, { valor: 1, texto: archivos.nombreEquipo }]
                    delegate: Rectangle {
                        id: segmento
                        required property var modelData
                        readonly property bool elegido: archivos.alcance === modelData.valor
                        width: etiqueta.implicitWidth + 28
                        height: 40
                        radius: 10
                        color: elegido ? MoxelTheme.primary : MoxelTheme.field
                        activeFocusOnTab: true
                        Accessible.role: Accessible.RadioButton
                        Accessible.name: modelData.texto
                        Accessible.checkable: true
                        Accessible.checked: elegido
                        Accessible.onPressAction: archivos.alcance = segmento.modelData.valor
                        Keys.onSpacePressed: archivos.alcance = segmento.modelData.valor
                        Keys.onReturnPressed: archivos.alcance = segmento.modelData.valor
                        Keys.onEnterPressed: archivos.alcance = segmento.modelData.valor
                        Keys.onLeftPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.TabFocusReason)
                        Keys.onRightPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                        AnilloFoco { radio: 10; visible: segmento.activeFocus }
                        Text {
                            id: etiqueta
                            textFormat: Text.PlainText
                            anchors.centerIn: parent
                            text: segmento.modelData.texto
                            color: segmento.elegido ? MoxelTheme.textoSobreOro : MoxelTheme.textSecondary
                            font.family: MoxelTheme.body
                            font.pixelSize: 13
                        }
                        TapHandler { onTapped: archivos.alcance = segmento.modelData.valor }
                    }
                }
            }
        }

        Text {
            objectName: "archivosConteo"
            visible: archivos.buscando
            text: archivos.conteo
            textFormat: Text.PlainText
            color: MoxelTheme.textSecondary
            font.family: MoxelTheme.body
            font.pixelSize: 13
        }

        // Column headings 6 : 3 : 3 : 2, then the menu column.
        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Repeater {
                model: [["Nombre", 6], ["Tipo", 3], ["Modificado", 3], ["Tamaño", 2]]
                delegate: Text {
                    textFormat: Text.PlainText
                    required property var modelData
                    Layout.fillWidth: true
                    Layout.preferredWidth: modelData[1]
                    text: modelData[0]
                    color: MoxelTheme.textFaint
                    font.family: MoxelTheme.body
                    font.pixelSize: 12
                }
            }
            Item { Layout.preferredWidth: 40 }
        }
        Rectangle { Layout.fillWidth: true; height: 1; color: MoxelTheme.cardBorder }

        Rectangle {
            Layout.fillWidth: true
            visible: archivos.volverA !== ""
            implicitHeight: 44
            radius: 10
            color: sobreVolver.hovered ? "#14FFFFFF" : "transparent"
            activeFocusOnTab: visible
            Accessible.role: Accessible.Button
            Accessible.name: archivos.volverA
            Accessible.onPressAction: archivos.subir()
            Keys.onReturnPressed: archivos.subir()
            Keys.onEnterPressed: archivos.subir()
            Keys.onSpacePressed: archivos.subir()
            AnilloFoco { radio: 10; visible: parent.activeFocus }
            Row {
                anchors.verticalCenter: parent.verticalCenter
                x: 12
                spacing: 10
                Icono { nombre: "arrow_upward"; tamano: 18; color: MoxelTheme.textSecondary }
                Text { text: archivos.volverA; textFormat: Text.PlainText; color: MoxelTheme.textSecondary; font.family: MoxelTheme.body; font.pixelSize: 14 }
            }
            HoverHandler { id: sobreVolver }
            TapHandler { onTapped: archivos.subir() }
        }

        ListView {
            id: lista
            objectName: "archivosLista"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: archivos.filas
            delegate: ArchivosFila {
                width: lista.width
                modelo: archivos
            }
            ColumnLayout {
                anchors.centerIn: parent
                visible: lista.count === 0
                spacing: 6
                Text { textFormat: Text.PlainText; Layout.alignment: Qt.AlignHCenter; text: archivos.vacioTitulo; color: MoxelTheme.text; font.family: MoxelTheme.display; font.pixelSize: 18 }
                Text {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.maximumWidth: lista.width - 48
                    visible: text !== ""
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: archivos.vacioTexto
                    textFormat: Text.PlainText
                    color: MoxelTheme.textFaint
                    font.family: MoxelTheme.body
                    font.pixelSize: 13
                }
                BotonContorno {
                    objectName: "archivosReintentar"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 8
                    visible: archivos.fallido
                    text: "Reintentar"
                    icono: "refresh"
                    onClicked: archivos.reintentar()
                }
            }
        }
    }

    Shortcut { sequence: "Ctrl+N"; onActivated: menuNuevo.open() }
    Shortcut { sequence: "Ctrl+F"; onActivated: buscador.forceActiveFocus(Qt.ShortcutFocusReason) }

    AvisoFlotante {
        id: aviso
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
    }
}
