pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// _EditorSheet: the new-reminder sheet rising from the bottom, at most 560 px wide.
Popup {
    id: hoja
    focus: true
    DevuelveFoco { popup: hoja }
    objectName: "editorRecordatorio"
    // Opens and closes as the planner's view-model says; a dismissal goes back to it.
    required property PlannerModel modelo
    readonly property EditorRecordatorio editor: modelo.editor

    Connections {
        target: hoja.modelo
        function onEditorAbiertoChanged() {
            if (hoja.modelo.editorAbierto)
                hoja.open()
            else
                hoja.close()
        }
    }
    Component.onCompleted: if (modelo.editorAbierto) open()
    onClosed: modelo.cerrarEditor()

    modal: true
    dim: false
    width: Math.min(560, parent ? parent.width : 560)
    height: Math.min(contenido.implicitHeight + 48, parent ? parent.height - 40 : 700)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height : 0
    padding: 20
    background: Rectangle {
        color: MoxelTheme.card
        radius: 20
        border.color: MoxelTheme.cardBorder
        Rectangle { width: parent.width; height: 20; anchors.bottom: parent.bottom; color: MoxelTheme.card }
        Rectangle { width: 40; height: 4; radius: 2; color: "#40FFFFFF"; anchors.horizontalCenter: parent.horizontalCenter; y: 8 }
    }
    enter: Transition { NumberAnimation { property: "y"; from: hoja.parent ? hoja.parent.height : 0; duration: 200; easing.type: Easing.OutCubic } }

    contentItem: ScrollView {
        id: desplazable
        // A scope of its own: without this the title field's focus stops here.
        focus: true
        contentWidth: availableWidth
        clip: true
        ColumnLayout {
            id: contenido
            width: desplazable.availableWidth
            spacing: 12
            visible: hoja.editor !== null

            Text { textFormat: Text.PlainText; text: "Nuevo"; color: MoxelTheme.text; font.family: MoxelTheme.display; font.pixelSize: 20; font.weight: Font.DemiBold }
            RowLayout {
                spacing: 8
                Repeater {
                    model: hoja.editor ? hoja.editor.modos : null
                    delegate: ChipPlanner {
                        required property var model
                        objectName: "modo" + model.index
                        texto: model.nombre
                        icono: model.icono
                        elegido: model.elegido
                        onClicked: hoja.editor.modo = model.index
                    }
                }
            }
            Text {
                textFormat: Text.PlainText
                text: hoja.editor ? hoja.editor.explicacion : ""
                color: MoxelTheme.textSecondary
                font.family: MoxelTheme.body
                font.pixelSize: 13
            }
            Text {
                textFormat: Text.PlainText
                visible: hoja.editor && hoja.editor.modo === 1
                text: "Empezar con"
                color: MoxelTheme.text
                font.family: MoxelTheme.body
                font.pixelSize: 13
            }
            Flow {
                visible: hoja.editor && hoja.editor.modo === 1
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: hoja.editor ? hoja.editor.moldes : null
                    delegate: ChipPlanner {
                        required property var model
                        texto: model.nombre
                        icono: model.icono
                        tinte: model.tinte
                        onClicked: hoja.editor.aplicarMolde(model.index)
                    }
                }
            }
            TextField {
                id: campoTitulo
                objectName: "campoTitulo"
                // The sheet opens with the title ready to type.
                focus: true
                Accessible.name: "Título"
                Layout.fillWidth: true
                placeholderText: "Título (ej: tomar la pastilla)"
                text: hoja.editor ? hoja.editor.titulo : ""
                onTextEdited: hoja.editor.titulo = text
                color: MoxelTheme.text
                leftPadding: 36
                background: Rectangle { radius: 10; color: MoxelTheme.field; border.color: "#26FFFFFF" }
                Icono { nombre: "edit_note"; tamano: 18; color: MoxelTheme.textSecondary; x: 10; anchors.verticalCenter: parent.verticalCenter }
            }
            Text { textFormat: Text.PlainText; text: "Categoría"; color: MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 13 }
            Flow {
                Layout.fillWidth: true
                spacing: 8
                Repeater {
                    model: hoja.editor ? hoja.editor.categorias : null
                    delegate: ChipPlanner {
                        required property var model
                        texto: model.nombre
                        icono: model.icono
                        tinte: model.tinte
                        elegido: model.elegida
                        onClicked: hoja.editor.cat = model.clave
                    }
                }
            }
            // Routine: times of day and days.
            ColumnLayout {
                visible: hoja.editor && hoja.editor.modo === 1
                Layout.fillWidth: true
                spacing: 8
                Text { textFormat: Text.PlainText; text: "Horas del día"; color: MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 13 }
                Flow {
                    Layout.fillWidth: true
                    spacing: 8
                    Repeater {
                        model: hoja.editor ? hoja.editor.horas : null
                        delegate: ChipPlanner {
                            required property var model
                            texto: model.quitable ? model.texto + "  ×" : model.texto
                            onClicked: if (model.quitable) hoja.editor.quitarHora(model.minuto)
                        }
                    }
                    ChipPlanner {
                        texto: "Hora"
                        icono: "add"
                        onClicked: selectorHora.abrir(8 * 60, true)
                    }
                }
                Text { textFormat: Text.PlainText; text: "Días"; color: MoxelTheme.text; font.family: MoxelTheme.body; font.pixelSize: 13 }
                RowLayout {
                    spacing: 8
                    ChipPlanner { texto: "Todos los días"; icono: "repeat"; elegido: hoja.editor && hoja.editor.todosLosDias; onClicked: hoja.editor.todosLosDias = true }
                    ChipPlanner { objectName: "escoger"; texto: "Escoger"; icono: "event_repeat"; elegido: hoja.editor && !hoja.editor.todosLosDias; onClicked: hoja.editor.todosLosDias = false }
                }
                RowLayout {
                    visible: hoja.editor && !hoja.editor.todosLosDias
                    spacing: 6
                    Repeater {
                        model: hoja.editor ? hoja.editor.dias : null
                        delegate: Rectangle {
                            id: dia
                            required property string letra
                            required property int numero
                            required property bool elegido
                            width: 34; height: 34; radius: 17
                            color: elegido ? MoxelTheme.primary : MoxelTheme.field
                            activeFocusOnTab: true
                            Accessible.role: Accessible.CheckBox
                            Accessible.name: ["domingo", "lunes", "martes", "miércoles", "jueves", "viernes", "sábado"][dia.numero]
                            Accessible.checkable: true
                            Accessible.checked: dia.elegido
                            Accessible.onToggleAction: hoja.editor.alternarDia(dia.numero)
                            Accessible.onPressAction: hoja.editor.alternarDia(dia.numero)
                            Keys.onSpacePressed: hoja.editor.alternarDia(dia.numero)
                            Keys.onReturnPressed: hoja.editor.alternarDia(dia.numero)
                            Keys.onLeftPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.TabFocusReason)
                            Keys.onRightPressed: nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                            AnilloFoco { radio: 17; visible: dia.activeFocus }
                            Text { textFormat: Text.PlainText; anchors.centerIn: parent; text: dia.letra; color: dia.elegido ? MoxelTheme.textoSobreOro : MoxelTheme.text; font.family: MoxelTheme.body }
                            MouseArea { anchors.fill: parent; onClicked: hoja.editor.alternarDia(dia.numero) }
                        }
                    }
                }
            }
            // One-off reminder or event: date and time.
            RowLayout {
                visible: hoja.editor && hoja.editor.modo !== 1
                Layout.fillWidth: true
                spacing: 10
                ChipPlanner {
                    Layout.fillWidth: true
                    texto: hoja.editor ? hoja.editor.fechaTexto : ""
                    icono: "calendar_today"
                    onClicked: {
                        hoja.editor.abrirSelector()
                        selectorFecha.open()
                    }
                }
                ChipPlanner {
                    Layout.fillWidth: true
                    texto: hoja.editor ? hoja.editor.horaTexto : ""
                    icono: "schedule"
                    onClicked: selectorHora.abrir(hoja.editor.hora, false)
                }
            }
            Text {
                textFormat: Text.PlainText
                visible: hoja.editor && hoja.editor.modo === 2
                text: "Avisar antes (minutos)"
                color: MoxelTheme.text
                font.family: MoxelTheme.body
                font.pixelSize: 13
            }
            TextField {
                objectName: "campoAviso"
                Accessible.name: "Avisar antes (minutos)"
                visible: hoja.editor && hoja.editor.modo === 2
                Layout.fillWidth: true
                placeholderText: "Avisar antes (minutos)"
                text: hoja.editor ? hoja.editor.leadTexto : ""
                inputMethodHints: Qt.ImhDigitsOnly
                validator: RegularExpressionValidator { regularExpression: /[0-9]{0,5}/ }
                onTextEdited: hoja.editor.leadTexto = text
                color: MoxelTheme.text
                leftPadding: 36
                background: Rectangle { radius: 10; color: MoxelTheme.field; border.color: "#26FFFFFF" }
                Icono { nombre: "notifications"; tamano: 18; color: MoxelTheme.textSecondary; x: 10; anchors.verticalCenter: parent.verticalCenter }
            }
            GoldButton {
                objectName: "botonGuardar"
                Layout.fillWidth: true
                text: "Guardar"
                icono: "check"
                enabled: hoja.editor !== null && hoja.editor.puedeGuardar
                cargando: hoja.editor !== null && hoja.editor.guardando
                onClicked: hoja.editor.guardar()
            }
        }
    }

    // Date picker: the toolkit's month grid, from yesterday to two years ahead.
    Popup {
        id: selectorFecha
        focus: true
        DevuelveFoco { popup: selectorFecha }
        anchors.centerIn: parent
        modal: true
        background: Rectangle { color: MoxelTheme.card; radius: 14; border.color: MoxelTheme.cardBorder }
        contentItem: ColumnLayout {
            RowLayout {
                ChipPlanner { icono: "chevron_left"; nombre: "Mes anterior"; onClicked: hoja.editor.moverSelector(-1) }
                Text { textFormat: Text.PlainText; Layout.fillWidth: true; horizontalAlignment: Text.AlignHCenter; text: hoja.editor ? hoja.editor.mesSelectorTexto : ""; color: MoxelTheme.text }
                ChipPlanner { icono: "chevron_right"; nombre: "Mes siguiente"; onClicked: hoja.editor.moverSelector(1) }
            }
            DayOfWeekRow {
                id: semana
                Layout.fillWidth: true
                // Spanish initials whatever the system's language: day 0 is Sunday.
                delegate: Text {
                    textFormat: Text.PlainText
                    required property var model
                    horizontalAlignment: Text.AlignHCenter
                    text: hoja.editor ? hoja.editor.inicialDia(model.day) : ""
                    color: MoxelTheme.textSecondary
                }
            }
            // Monday first whatever the system's locale.
            Binding { target: semana; property: "locale"; value: Idioma.locale }
            Binding { target: grilla; property: "locale"; value: Idioma.locale }
            GrillaMes {
                id: grilla
                Layout.fillWidth: true
                month: hoja.editor ? hoja.editor.mesSelector : 0
                year: hoja.editor ? hoja.editor.anioSelector : 2000
                onMoverMes: (delta) => hoja.editor.moverSelector(delta)
                minimo: hoja.editor ? hoja.editor.fechaMinima : new Date(NaN)
                maximo: hoja.editor ? hoja.editor.fechaMaxima : new Date(NaN)
                onElegido: dia => {
                    hoja.editor.fecha = dia
                    selectorFecha.close()
                }
            }
        }
    }

    // Time picker: two tumblers.
    Popup {
        id: selectorHora
        focus: true
        DevuelveFoco { popup: selectorHora }
        anchors.centerIn: parent
        modal: true
        property bool agregar: false
        function abrir(minuto: int, agregando: bool) {
            agregar = agregando
            horas.currentIndex = Math.floor(minuto / 60)
            minutos.currentIndex = minuto % 60
            open()
        }
        background: Rectangle { color: MoxelTheme.card; radius: 14; border.color: MoxelTheme.cardBorder }
        contentItem: ColumnLayout {
            RowLayout {
                Tumbler { id: horas; Accessible.name: "Horas"; model: 24; delegate: Text { textFormat: Text.PlainText; required property int index; text: (index < 10 ? "0" : "") + index; color: MoxelTheme.text; horizontalAlignment: Text.AlignHCenter } }
                Text { textFormat: Text.PlainText; text: ":"; color: MoxelTheme.text }
                Tumbler { id: minutos; Accessible.name: "Minutos"; model: 60; delegate: Text { textFormat: Text.PlainText; required property int index; text: (index < 10 ? "0" : "") + index; color: MoxelTheme.text; horizontalAlignment: Text.AlignHCenter } }
            }
            GoldButton {
                Layout.fillWidth: true
                text: "Listo"
                onClicked: {
                    if (selectorHora.agregar)
                        hoja.editor.agregarHora(horas.currentIndex, minutos.currentIndex)
                    else
                        hoja.editor.hora = horas.currentIndex * 60 + minutos.currentIndex
                    selectorHora.close()
                }
            }
        }
    }
}
