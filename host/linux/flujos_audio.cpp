/*
 * Turns the server's stream lists into a detection snapshot: muestra passes each stream through
 * sesion, which fills in the state first and the program name only if the stream counts.
 * suenaNavegador then reads the finished snapshot.
 */
#include "flujos_audio.h"

#include "nombres_proceso.h"

#include <algorithm>
#include <array>

namespace audio_linux {

namespace {

struct Alias
{
    std::string_view deLinux;
    std::string_view comun;
};

// Only other names of the very programs the tables list, never look-alikes: Chromium is
// not Google Chrome and keeps its own name.
constexpr std::array<Alias, 3> kAlias{{
    {"firefox-esr", "firefox"},
    {"firefox-bin", "firefox"},
    {"vivaldi-bin", "vivaldi"},
}};

} // namespace

std::string ejecutable(std::string_view binario)
{
    // Lower case comes first because the aliases are compared exactly: "Firefox-ESR" becomes
    // "firefox-esr", then "firefox", and goes on to ejecutableBuscado.
    std::string nombre = minusculasAscii(binario);
    for (const auto &a : kAlias) {
        if (nombre == a.deLinux)
            nombre = a.comun;
    }
    return ejecutableBuscado(nombre);
}

audio::SesionAudio sesion(const Flujo &f, bool reproduccion, const NombreDePid &nombre)
{
    audio::SesionAudio s;
    s.pid = f.pid;
    s.activa = !f.pausado;
    s.pico = f.pausado || f.mudo ? 0.0f : 1.0f;
    s.sonidosSistema = f.rol == "event";
    // Asked only after the state fields above are set, as it judges by them. A stream that does
    // not count keeps an empty exe.
    const bool cuenta = reproduccion ? audio::cuentaSonando(s) : audio::cuentaGrabando(s);
    if (cuenta)
        s.exe = ejecutable(f.binario.empty() && nombre ? nombre(f.pid) : f.binario);
    return s;
}

audio::Muestra muestra(const Flujos &flujos, const NombreDePid &nombre)
{
    audio::Muestra m;
    for (const auto &f : flujos.reproduccion)
        m.reproduccion.push_back(sesion(f, true, nombre));
    for (const auto &f : flujos.grabacion)
        m.grabacion.push_back(sesion(f, false, nombre));
    return m;
}

bool suenaNavegador(const audio::Muestra &m)
{
    // Matches by program name and not by pid, so a browser that plays from one process and records
    // from another is still recognised as recording.
    const auto graba = [&m](const std::string &exe) {
        return std::any_of(m.grabacion.begin(), m.grabacion.end(),
                           [&exe](const audio::SesionAudio &g) { return audio::cuentaGrabando(g) && g.exe == exe; });
    };
    return std::any_of(m.reproduccion.begin(), m.reproduccion.end(), [&](const audio::SesionAudio &s) {
        return audio::cuentaSonando(s) && audio::esNavegador(s.exe) && !graba(s.exe);
    });
}

} // namespace audio_linux
