#pragma once

#include "deteccion_audio.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// The sound server's streams as the shared detection reads them. Plain code: the
// streams come from the server (audio_pulse) and are turned into a detection snapshot
// here, so that recorded stream lists test it without any sound server.
namespace audio_linux {

// One sink input (a program playing) or source output (a program recording).
struct Flujo
{
    std::uint32_t pid = 0; // "application.process.id"; 0 when the server does not know it
    std::string binario; // "application.process.binary", as the server has it
    std::string rol; // "media.role"
    bool pausado = false; // corked: the program holds the stream but sends nothing
    bool mudo = false;

    bool operator==(const Flujo &) const = default;
};

struct Flujos
{
    std::vector<Flujo> reproduccion;
    std::vector<Flujo> grabacion;
};

// The image name of a process (the file name of its executable), empty when unknown.
using NombreDePid = std::function<std::string(std::uint32_t pid)>;

// The name the detection tables know a Linux program by: its executable's name in lower
// case with ".exe" appended, after mapping the Linux builds of the same programs
// ("firefox-esr", "vivaldi-bin") to their usual names. Empty for an empty name.
[[nodiscard]] std::string ejecutable(std::string_view binario);

// One stream as a detection session. The server reports no peak level, so a stream
// that is neither corked nor muted counts as sounding; notification sounds (role
// "event") are the system sounds. The process is asked for its name only when the
// server did not say it and the stream counts at all.
[[nodiscard]] audio::SesionAudio sesion(const Flujo &f, bool reproduccion, const NombreDePid &nombre);

// The snapshot without windows.
[[nodiscard]] audio::Muestra muestra(const Flujos &flujos, const NombreDePid &nombre);

// Whether the detection will ask for window titles: some browser sounds and does not
// record. Reading the titles costs more than the rest, so it is skipped otherwise.
[[nodiscard]] bool suenaNavegador(const audio::Muestra &m);

} // namespace audio_linux
