pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Moxel

// Music by voice, and the web player through the music service; without that service
// there is nothing here to offer.
ColumnLayout {
    id: panel
    objectName: "panelMusica"
    required property MoxelController controller
    required property string clave
    property MusicaService musica: Servicios.musica
    visible: musica !== null
    spacing: 10

    TextoPanel { Layout.fillWidth: true; text: "Pídele una canción hablando —\"Moxel, ponme niña negra\"— y la busca y la abre en YouTube: en este equipo al instante, y en el teléfono en cuanto tengas la app al frente." }
    TextoPanel { Layout.fillWidth: true; text: "También puede pausar, seguir o saltar lo que ya esté sonando en el computador, sea Spotify, Música o una pestaña del navegador." }
    GoldButton {
        Layout.fillWidth: true
        text: "Abrir YouTube Music"
        onClicked: panel.musica?.abrirApp()
    }
}
