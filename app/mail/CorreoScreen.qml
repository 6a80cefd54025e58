pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Moxel

// "Correo": the mails Moxel waits for and those that arrived for them.
Item {
    id: pantalla
    objectName: "correoScreen"
    required property MoxelController controller

    CorreoModel {
        id: correo
        controller: pantalla.controller
        onAviso: (texto, fallo) => avisoCorreo.mostrar(texto, 4000, fallo)
    }
    // A view asked for with the section: "editar" opens the first active notice's editor,
    // once the notices have been read.
    property bool editarAlLeer: false
    function editarPrimero() {
        const activos = correo.activos
        if (!editarAlLeer || activos.cuantos === 0)
            return
        editarAlLeer = false
        const primero = activos.index(0, 0)
        dialogo.editar(activos.data(primero, CorreoModel.Id), activos.data(primero, CorreoModel.Tipo), activos.data(primero, CorreoModel.Valor))
    }
    Component.onCompleted: {
        editarAlLeer = DesktopNav.tomarVista("Correo") === "editar"
        correo.iniciar()
        editarPrimero()
    }
    Connections {
        target: correo.activos
        enabled: pantalla.editarAlLeer
        function onCuantosChanged() { pantalla.editarPrimero() }
    }

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth
        ColumnLayout {
            width: parent.width
            spacing: 20
            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 32
                Layout.bottomMargin: 0
                PageHeader {
                    Layout.fillWidth: true
                    title: "Correo"
                    subtitle: "Los correos que Moxel está esperando"
                    hint: "Y los que ya llegaron por esos avisos"
                }
                BotonContorno {
                    objectName: "actualizarCorreo"
                    Layout.alignment: Qt.AlignTop
                    text: "Actualizar"
                    icono: "refresh"
                    onClicked: correo.actualizar()
                }
            }
            GridLayout {
                objectName: "tarjetasCorreo"
                Layout.fillWidth: true
                Layout.leftMargin: 32
                Layout.rightMargin: 32
                Layout.bottomMargin: 32
                // By the window's width, as laptops of 1280 and 1366 px have it: the
                // section itself is narrower by the sidebar.
                columns: pantalla.Window.width >= 1100 ? 2 : 1
                columnSpacing: 20
                rowSpacing: 20
                TarjetaEsperando {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    modelo: correo
                    onEditar: (id, tipo, valor) => dialogo.editar(id, tipo, valor)
                }
                TarjetaLlegaron {
                    Layout.fillWidth: true
                    Layout.preferredWidth: 1
                    Layout.alignment: Qt.AlignTop
                    modelo: correo
                }
            }
        }
    }

    EditarAvisoDialog {
        id: dialogo
        modelo: correo
        anchors.centerIn: parent
    }

    AvisoFlotante {
        id: avisoCorreo
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
    }
}
