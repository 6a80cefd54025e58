pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// Links this PC to the chosen robot with the owner's PIN.
Rectangle {
    id: pantalla
    objectName: "pantallaVinculo"
    required property string robotId
    readonly property alias modelo: modelo
    signal cancelado()
    signal saltado()
    color: MoxelTheme.background

    VinculoScreenModel {
        id: modelo
        robotId: pantalla.robotId
        onCancelado: pantalla.cancelado()
        onSaltado: pantalla.saltado()
        Component.onCompleted: consultar()
    }

    readonly property bool cargando: modelo.modo === VinculoScreenModel.Cargando

    // Drawn as MoxelField is, but on a bare TextInput: the toolkit's TextField drops its
    // accessible name in password mode, so a screen reader would say only "password". The
    // field marks itself as a password from its echo mode; saying so again here would
    // drop the name too.
    component CampoPin: TextInput {
        id: campo
        property string etiqueta: ""
        property bool oculto: true
        Layout.fillWidth: true
        Layout.preferredHeight: 48
        leftPadding: 14
        rightPadding: 14
        verticalAlignment: TextInput.AlignVCenter
        color: MoxelTheme.text
        selectionColor: MoxelTheme.primary
        selectedTextColor: MoxelTheme.textoSobreOro
        selectByMouse: true
        font.family: MoxelTheme.body
        font.pixelSize: 16
        echoMode: oculto ? TextInput.Password : TextInput.Normal
        activeFocusOnTab: true
        Accessible.role: Accessible.EditableText
        Accessible.name: etiqueta
        inputMethodHints: Qt.ImhDigitsOnly
        validator: RegularExpressionValidator { regularExpression: /[0-9]{0,6}/ }
        maximumLength: 6
        enabled: !modelo.ocupado
        Rectangle {
            z: -1
            anchors.fill: parent
            radius: 12
            color: MoxelTheme.field
            border.width: 1
            border.color: campo.activeFocus ? MoxelTheme.primary : "#26FFFFFF"
            opacity: campo.enabled ? 1 : 0.5
        }
        Text {
            x: campo.leftPadding
            anchors.verticalCenter: parent.verticalCenter
            visible: campo.length === 0 && campo.preeditText.length === 0
            text: campo.etiqueta
            textFormat: Text.PlainText
            color: MoxelTheme.textFaint
            font: campo.font
            Accessible.ignored: true
        }
    }

    Flickable {
        anchors.fill: parent
        contentHeight: Math.max(height, tarjeta.implicitHeight + 64)
        MoxelCard {
            id: tarjeta
            anchors.centerIn: parent
            width: Math.min(440, pantalla.width - 48)
            padding: 32
            ColumnLayout {
                width: parent.width
                spacing: 14

                SoftIcon { Layout.alignment: Qt.AlignHCenter; source: "qrc:/qt/qml/Moxel/assets/icons/candado.svg"; size: 56 }
                BusyIndicator { Layout.alignment: Qt.AlignHCenter; visible: pantalla.cargando; running: visible }

                Text {
                    textFormat: Text.PlainText
                    objectName: "titulo"
                    visible: !pantalla.cargando
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: modelo.titulo
                    color: MoxelTheme.text
                    font.family: MoxelTheme.display
                    font.pixelSize: 22
                    font.weight: Font.DemiBold
                }
                Text {
                    textFormat: Text.PlainText
                    visible: !pantalla.cargando
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: modelo.texto
                    color: MoxelTheme.textSecondary
                    font.family: MoxelTheme.body
                    font.pixelSize: 14
                    lineHeight: 1.2
                }

                CampoPin {
                    objectName: "campoCodigo"
                    visible: modelo.modo === VinculoScreenModel.Codigo
                    etiqueta: "Código"
                    oculto: false
                    text: modelo.codigo
                    onTextEdited: modelo.codigo = text
                }
                CampoPin {
                    objectName: "campoPin"
                    visible: modelo.modo >= VinculoScreenModel.Crear
                    etiqueta: modelo.modo === VinculoScreenModel.Codigo ? "PIN nuevo" : "PIN"
                    text: modelo.pin
                    onTextEdited: modelo.pin = text
                    onAccepted: if (modelo.modo === VinculoScreenModel.Entrar) modelo.principal()
                    // Ready to type as the screen appears, and again after a wrong PIN.
                    focus: visible
                    onEnabledChanged: if (enabled && visible) forceActiveFocus()
                }
                CampoPin {
                    objectName: "campoPin2"
                    visible: modelo.modo === VinculoScreenModel.Crear || modelo.modo === VinculoScreenModel.Codigo
                    etiqueta: modelo.modo === VinculoScreenModel.Codigo ? "Repite el PIN nuevo" : "Repite el PIN"
                    text: modelo.pin2
                    onTextEdited: modelo.pin2 = text
                }
                MoxelField {
                    objectName: "campoCorreo"
                    visible: modelo.modo === VinculoScreenModel.Crear
                    Layout.fillWidth: true
                    etiqueta: "Correo"
                    inputMethodHints: Qt.ImhEmailCharactersOnly
                    enabled: !modelo.ocupado
                    text: modelo.correo
                    onTextEdited: modelo.correo = text
                }

                Text {
                    textFormat: Text.PlainText
                    objectName: "error"
                    visible: modelo.error !== ""
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    text: modelo.error
                    color: MoxelTheme.error
                    font.family: MoxelTheme.body
                    font.pixelSize: 14
                }

                GoldButton {
                    objectName: "botonPrincipal"
                    visible: !pantalla.cargando
                    Layout.fillWidth: true
                    Layout.topMargin: 6
                    text: modelo.botonPrincipal
                    cargando: modelo.ocupado
                    onClicked: modelo.principal()
                }
                TextLink {
                    visible: modelo.modo === VinculoScreenModel.Entrar
                    Layout.alignment: Qt.AlignHCenter
                    text: "Olvidé el PIN"
                    enabled: !modelo.ocupado
                    onClicked: modelo.olvidePin()
                }
                TextLink {
                    visible: modelo.modo === VinculoScreenModel.Codigo
                    Layout.alignment: Qt.AlignHCenter
                    text: "Volver"
                    enabled: !modelo.ocupado
                    onClicked: modelo.volver()
                }
                TextLink {
                    visible: modelo.modo === VinculoScreenModel.SinRed
                    Layout.alignment: Qt.AlignHCenter
                    text: "Ahora no"
                    onClicked: modelo.ahoraNo()
                }
                TextLink {
                    visible: modelo.modo >= VinculoScreenModel.Crear
                    Layout.alignment: Qt.AlignHCenter
                    text: "Este no es mi Moxel"
                    enabled: !modelo.ocupado
                    onClicked: modelo.cancelar()
                }
            }
        }
    }
}
