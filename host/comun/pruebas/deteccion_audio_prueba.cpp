/*
 * Runs the audio detection on fixed snapshots and compares both the state it returns and the
 * browser memory it leaves. One table covers single detections, each starting from a memory of its
 * own, while a separate case passes one memory through several calls, where their order matters.
 * Smaller tables check title keywords, visible names, ranks and the four-key map. The helpers fill
 * in only the fields a row is about and leave the others at their defaults.
 */
#include "deteccion_audio.h"
#include "prueba.h"

#include <ostream>

using namespace audio;
using canal::Mapa;
using canal::Valor;

namespace audio {
// Sits in namespace audio so that argument-dependent lookup finds it from the harness; without it
// a failed comparison would print no values.
std::ostream &operator<<(std::ostream &o, const EstadoAudio &e)
{
    return o << "{" << e.sonando << ", " << e.reunion << ", " << e.clase << ", " << e.app << "}";
}
} // namespace audio

namespace {

// Recorded sessions as the Windows side reports them (already filtered names).
SesionAudio suena(std::uint32_t pid, const char *exe, float pico = 0.3f)
{
    return {.pid = pid, .exe = exe, .pico = pico};
}

// The peak stays at 0, yet the active rows built with it expect a meeting: recording must count
// without any level.
SesionAudio graba(std::uint32_t pid, const char *exe) { return {.pid = pid, .exe = exe, .pico = 0}; }

VentanaNavegador ventana(const char *exe, const char *titulo) { return {.exe = exe, .titulo = titulo}; }

// One detection: `antes` is the browser memory it starts with and `despues` the exact memory it
// must leave, so a row also catches entries added or kept by mistake.
struct Fila
{
    const char *nombre;
    Muestra muestra;
    MemoriaNavegador antes;
    EstadoAudio esperado;
    MemoriaNavegador despues;
};

const std::vector<Fila> &filas()
{
    // An omitted peak means 0.3, well above kPicoMinimo (0.0005); the silent row uses 0.0004, just
    // under it. A call that plays and records under pid 5 is expected as a meeting with no sound,
    // so music beside it leads. With Chrome and Spotify both sounding, music wins and the memory
    // stays empty, although Chrome's session comes first.
    static const std::vector<Fila> tabla{
        {"nada sonando vacía la memoria", {}, {{"chrome.exe", "musica"}}, {}, {}},
        {"sesión callada", {{suena(7, "spotify.exe", 0.0004f)}}, {}, {}, {}},
        {"música y vídeo en el navegador",
         {{suena(3, "chrome.exe"), suena(9, "spotify.exe")}, {}, {ventana("chrome.exe", "Gatos - YouTube")}},
         {},
         {true, false, "musica", "Spotify"},
         {}},
        {"llamada que graba", {{suena(5, "teams.exe")}, {graba(5, "teams.exe")}}, {}, {false, true, "nada", ""}, {}},
        {"llamada y música",
         {{suena(5, "teams.exe"), suena(8, "tidal.exe")}, {graba(5, "teams.exe")}},
         {},
         {true, true, "musica", "TIDAL"},
         {}},
        {"título de vídeo oficial",
         {{suena(3, "chrome.exe")}, {}, {ventana("chrome.exe", "Banda - Canción (Official Video) - YouTube")}},
         {},
         {true, false, "musica", "Google Chrome"},
         {{"chrome.exe", "musica"}}},
        {"sitio de vídeo",
         {{suena(4, "msedge.exe")}, {}, {ventana("msedge.exe", "Twitch - Microsoft Edge")}},
         {},
         {true, false, "video", "Microsoft Edge"},
         {{"msedge.exe", "video"}}},
        {"título sin palabras recuerda la clase",
         {{suena(3, "chrome.exe")}, {}, {ventana("chrome.exe", "Nueva pestaña")}},
         {{"chrome.exe", "musica"}},
         {true, false, "musica", "Google Chrome"},
         {{"chrome.exe", "musica"}}},
        {"título sin palabras ni memoria",
         {{suena(3, "brave.exe")}, {}, {ventana("brave.exe", "Noticias")}},
         {},
         {true, false, "navegador", "Brave"},
         {}},
        {"solo cuenta la primera ventana válida del mismo navegador",
         {{suena(3, "chrome.exe")},
          {},
          {ventana("firefox.exe", "lyric video"),
           {"chrome.exe", "Twitch", false, false},
           {"chrome.exe", "Twitch", true, true},
           ventana("chrome.exe", ""),
           ventana("chrome.exe", "SoundCloud"),
           ventana("chrome.exe", "Twitch")}},
         {},
         {true, false, "musica", "Google Chrome"},
         {{"chrome.exe", "musica"}}},
        {"desconocido", {{suena(11, "zoom.exe")}}, {}, {true, false, "desconocido", "Zoom"}, {}},
        {"rango igual conserva el primero",
         {{suena(1, "vlc.exe"), suena(2, "mpc-hc64.exe")}},
         {},
         {true, false, "video", "VLC"},
         {}},
        {"sesiones que no cuentan",
         {{{.pid = 0, .exe = "spotify.exe", .pico = 0.5f},
           {.pid = 4, .exe = "spotify.exe", .pico = 0.5f, .activa = false},
           {.pid = 6, .exe = "spotify.exe", .pico = 0.5f, .sonidosSistema = true},
           suena(8, "")}},
         {},
         {},
         {}},
        {"grabación inactiva no es reunión",
         {{suena(5, "teams.exe")}, {{.pid = 5, .exe = "teams.exe", .activa = false}}},
         {},
         {true, false, "desconocido", "Teams"},
         {}},
    };
    return tabla;
}

} // namespace

PRUEBA(deteccionConMuestrasGrabadas)
{
    for (const auto &fila : filas()) {
        // detectar changes the memory it is given, so each row works on a copy and the shared
        // table stays as written.
        MemoriaNavegador memoria = fila.antes;
        IGUALES(detectar(fila.muestra, memoria), fila.esperado, fila.nombre);
        VERIFICA(memoria == fila.despues);
    }
}

PRUEBA(memoriaDelNavegadorEntreDetecciones)
{
    MemoriaNavegador memoria;
    const Muestra video{{suena(3, "firefox.exe")}, {}, {ventana("firefox.exe", "Netflix")}};
    const Muestra sinPalabras{{suena(3, "firefox.exe")}, {}, {ventana("firefox.exe", "Reproduciendo")}};
    // These calls build on each other: Netflix stores video for Firefox, the title without
    // keywords then reuses it, the empty snapshot clears it, and the same title afterwards yields
    // only the generic browser kind.
    IGUALES(detectar(video, memoria).clase, "video");
    IGUALES(detectar(sinPalabras, memoria).clase, "video");
    IGUALES(detectar(Muestra{}, memoria).clase, "nada");
    IGUALES(detectar(sinPalabras, memoria).clase, "navegador");
}

PRUEBA(clasesDeTitulos)
{
    // Titles go in unfolded, so the upper-case row also checks the case folding. "instagram lyric"
    // has words from two lists and must stay video, as the video sites are searched first.
    const std::vector<std::pair<const char *, std::string_view>> tabla{
        {"Banda - OFFICIAL VIDEO", "musica"},
        {"Prime Video: Serie", "video"},
        {"Canción (Remix)", "musica"},
        {"Tema [remix] 2024", "musica"},
        {"A ft. B", "musica"},
        {"Mi playlist", "musica"},
        {"Instagram • Reels", "video"},
        {"instagram lyric", "video"},
        {"Vídeo casero", ""},
        {"Correo - Outlook", ""},
        {"Spotify – Web Player", "musica"},
    };
    for (const auto &[titulo, clase] : tabla)
        IGUALES(claseDeTitulo(titulo), clase, titulo);
}

PRUEBA(nombresVisibles)
{
    // Names absent from the table are expected to lose a final .exe and gain a capital: zoom.exe
    // gives Zoom, while x.ex keeps its ending and 9lives its digit.
    const std::vector<std::pair<const char *, const char *>> tabla{
        {"zoom.exe", "Zoom"},
        {"spotify.exe", "Spotify"},
        {"music.ui.exe", "Groove"},
        {"amazon music.exe", "Amazon music"},
        {"a.exe", "A"},
        {"x.ex", "X.ex"},
        {"9lives.exe", "9lives"},
        {"itunes.exe", "iTunes"},
    };
    for (const auto &[exe, nombre] : tabla)
        IGUALES(nombreVisible(exe), nombre, exe);
}

PRUEBA(rangosYMapa)
{
    VERIFICA(rango("nada") < rango("desconocido") && rango("desconocido") < rango("video"));
    VERIFICA(rango("video") < rango("navegador") && rango("navegador") < rango("musica"));
    const Mapa mapa = aMapa({true, false, "musica", "Spotify"});
    IGUALES(mapa.size(), 4u);
    VERIFICA(mapa.at("sonando") == Valor(true) && mapa.at("reunion") == Valor(false));
    VERIFICA(mapa.at("clase") == Valor("musica") && mapa.at("app") == Valor("Spotify"));
}
