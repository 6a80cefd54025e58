#pragma once

#include "valor.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// What the PC is playing, decided from one snapshot of the audio sessions and the
// top-level windows. The snapshot is gathered by the platform code; the decision is
// plain so that it is tested with recorded snapshots on any system.
namespace audio {

// The leading source's kinds, in rising rank.
inline constexpr std::string_view kNada = "nada";
inline constexpr std::string_view kDesconocido = "desconocido";
inline constexpr std::string_view kVideo = "video";
inline constexpr std::string_view kNavegador = "navegador";
inline constexpr std::string_view kMusica = "musica";

// Quieter sessions are open but silent (a paused player keeps its session active).
inline constexpr float kPicoMinimo = 0.0005f;

struct SesionAudio
{
    std::uint32_t pid = 0;
    std::string exe; // image name in lower case; empty when the process could not be read
    float pico = 0; // current peak meter value, 0..1
    bool activa = true;
    bool sonidosSistema = false;
};

struct VentanaNavegador
{
    std::string exe; // image name of the window's process, lower case
    std::string titulo; // UTF-8
    bool visible = true;
    bool conDueno = false;
};

struct Muestra
{
    std::vector<SesionAudio> reproduccion; // default playback endpoint, enumeration order
    std::vector<SesionAudio> grabacion; // default recording endpoint
    std::vector<VentanaNavegador> ventanas; // top-level windows, front to back
};

struct EstadoAudio
{
    bool sonando = false;
    bool reunion = false;
    std::string clase{kNada};
    std::string app;

    bool operator==(const EstadoAudio &) const = default;
};

// Browser executable name -> last kind read from its window title. It survives between
// detections so that a tab whose title stops naming a keyword keeps its kind while sound
// goes on; it is emptied when nothing plays.
using MemoriaNavegador = std::map<std::string, std::string, std::less<>>;

[[nodiscard]] bool esReproductorMusica(std::string_view exe);
[[nodiscard]] bool esNavegador(std::string_view exe);
[[nodiscard]] bool esReproductorVideo(std::string_view exe);

// Which sessions count; the platform code also uses these to avoid reading the names of
// processes that would be dropped anyway.
[[nodiscard]] bool cuentaSonando(const SesionAudio &s);
[[nodiscard]] bool cuentaGrabando(const SesionAudio &s);
[[nodiscard]] bool ventanaCandidata(const VentanaNavegador &v);

[[nodiscard]] int rango(std::string_view clase);
[[nodiscard]] std::string nombreVisible(std::string_view exe);

// The kind a browser window title names ("video" or "musica"), or empty.
[[nodiscard]] std::string_view claseDeTitulo(std::string_view titulo);

[[nodiscard]] std::string claseNavegador(std::string_view exe, const std::vector<VentanaNavegador> &ventanas,
                                         MemoriaNavegador &memoria);

[[nodiscard]] EstadoAudio detectar(const Muestra &muestra, MemoriaNavegador &memoria);

// The channel's four-key map.
[[nodiscard]] canal::Mapa aMapa(const EstadoAudio &estado);

} // namespace audio
