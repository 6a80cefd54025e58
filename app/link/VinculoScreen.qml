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

    component CampoPin: MoxelField {
        property bool oculto: true
        Layout.fillWidth: true
        echoMode: oculto ? TextInput.Password : TextInput.Normal
        // Said again here: the toolkit's password field does not pass the name on.
        Accessible.name: etiqueta
        Accessible.passwordEdit: oculto
        inputMethodHints: Qt.ImhDigitsOnly
        validator: RegularExpressionValidator { regularExpression: /[0-9]{0,6}/ }
        maximumLength: 6
        enabled: !modelo.ocupado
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
                    wrapMode: Text.WordWrap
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
                    wrapMode: Text.WordWrap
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
                    wrapMode: Text.WordWrap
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
