pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// "Esperando": the active notices, then those finished this week.
TarjetaCorreo {
    id: tarjeta
    objectName: "tarjetaEsperando"
    required property CorreoModel modelo
    signal editar(int id, string tipo, string valor)
    titulo: "Esperando"
    subtitulo: modelo.subtituloEsperando
    cargando: modelo.cargando

    MensajeVacio {
        visible: tarjeta.modelo.errorLectura
        texto: "No se pudieron leer los avisos."
        pista: "Revisa la conexión y dale a Actualizar."
    }
    MensajeVacio {
        visible: !tarjeta.modelo.errorLectura && tarjeta.modelo.activos.cuantos === 0
        texto: "Moxel no está esperando ningún correo."
        pista: "Dile: «avísame cuando me llegue un correo de Juan»."
    }
    ListaAcotada {
        objectName: "listaActivos"
        Layout.fillWidth: true
        model: tarjeta.modelo.activos
        delegate: FilaAviso {
            width: ListView.view.width
            onEditar: (id, tipo, valor) => tarjeta.editar(id, tipo, valor)
            onDejarDeEsperar: id => tarjeta.modelo.dejarDeEsperar(id)
        }
    }
    Text {
        textFormat: Text.PlainText
        visible: tarjeta.modelo.terminados.cuantos > 0
        Layout.topMargin: 16
        text: "Terminados esta semana"
        color: MoxelTheme.textFaint
        font.family: MoxelTheme.display
        font.pixelSize: 13
    }
    ListaAcotada {
        objectName: "listaTerminados"
        Layout.fillWidth: true
        model: tarjeta.modelo.terminados
        delegate: FilaAviso { width: ListView.view.width }
    }
}
