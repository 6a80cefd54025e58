pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// The everyday window: the sidebar and the selected section.
Rectangle {
    id: shell
    objectName: "pantallaEscritorio"
    required property MoxelController controller
    readonly property alias modelo: modelo
    color: MoxelTheme.background

    ShellModel {
        id: modelo
        controller: shell.controller
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0
        Sidebar {
            Layout.preferredWidth: 300
            Layout.fillHeight: true
            modelo: modelo
        }
        Rectangle { Layout.fillHeight: true; implicitWidth: 1; color: "#1AFFFFFF" }
        // Only the shown section exists: its timers and its refresh-on-open run while
        // it is on screen.
        Loader {
            id: seccion
            objectName: "seccion"
            Layout.fillWidth: true
            Layout.fillHeight: true
            // By file, not by inline Component: this view is itself built by another
            // file's Loader, and a bound inline Component would refuse to load here.
            // Section name → its screen; a section without one shows the placeholder.
            readonly property var pantallas: ({
                "Resumen": "Dashboard.qml",
                "Planner": "../planner/PlannerView.qml",
                "Archivos": "../workspace/ArchivosView.qml",
                "Finanzas": "../finance/FinanzasScreen.qml",
                "Ideas": "../ideas/IdeasScreen.qml",
                "Correo": "../mail/CorreoScreen.qml",
                "Multimedia": "../music/MultimediaView.qml",
                "Moxel Store": "../integrations/TiendaScreen.qml",
                "Ajustes": "../integrations/AjustesScreen.qml"
            })
            // Section name → the service of the area's data its screen is built with,
            // read only when that section is shown.
            readonly property var datos: ({
                "Planner": () => ({ agenda: Servicios.agenda }),
                "Finanzas": () => ({ finanzas: Servicios.finanzas }),
                "Ideas": () => ({ notas: Servicios.notas }),
                "Correo": () => ({ avisos: Servicios.avisosCorreo })
            })
            // What a section's screen is built with: the controller, and its area's service.
            function propiedades(nombre: string): var {
                const servicio = datos[nombre]
                return Object.assign({ controller: shell.controller }, servicio ? servicio() : {})
            }
            function mostrar() {
                const nombre = modelo.secciones[modelo.seleccion]
                const archivo = pantallas[nombre]
                if (archivo)
                    setSource(archivo, propiedades(nombre))
                else
                    setSource("Proximamente.qml", { titulo: nombre })
            }
            Component.onCompleted: mostrar()
            Connections {
                target: modelo
                function onSeleccionChanged() { seccion.mostrar() }
            }
        }
    }
}
