pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// "Llegaron": the arrivals of every notice, newest first.
TarjetaCorreo {
    id: tarjeta
    objectName: "tarjetaLlegaron"
    required property CorreoModel modelo
    titulo: "Llegaron"
    subtitulo: modelo.subtituloLlegaron
    accion: TextLink {
        objectName: "marcarTodoLeido"
        visible: tarjeta.modelo.hayNuevos
        text: "Marcar todo leído"
        onClicked: tarjeta.modelo.marcarTodoLeido()
    }

    MensajeVacio {
        visible: tarjeta.modelo.llegados.cuantos === 0
        texto: "Aquí aparece lo que llegue."
        pista: "Solo remitente y asunto: el cuerpo nunca se pide."
    }
    ListaAcotada {
        objectName: "listaLlegados"
        Layout.fillWidth: true
        model: tarjeta.modelo.llegados
        delegate: FilaLlegado {
            width: ListView.view.width
            onTocar: (id, url, visto) => tarjeta.modelo.tocarLlegado(id, url, visto)
        }
    }
}
