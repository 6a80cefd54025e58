#include "audio_linux.h"

#include "mpris.h"
#include "procesos_linux.h"

AudioLinux::AudioLinux(std::string servidor, std::string pantalla, QDBusConnection sesion, std::string raizProc)
    : _pulse(std::move(servidor))
    , _x11(std::move(pantalla))
    , _sesion(std::move(sesion))
    , _raizProc(std::move(raizProc))
{}

std::vector<audio::VentanaNavegador> AudioLinux::ventanas()
{
    const auto nombre = [this](std::uint32_t pid) { return procesos_linux::nombreDeProceso(_raizProc, pid); };
    // Window titles first, as the detection reads the first title of each browser; the
    // players' titles count where the desktop shows none (Wayland).
    std::vector<audio::VentanaNavegador> lista = _x11.ventanas(nombre);
    const auto reproductores = mpris::titulos(mpris::reproductores(_sesion), nombre);
    lista.insert(lista.end(), reproductores.begin(), reproductores.end());
    return lista;
}

audio::EstadoAudio AudioLinux::estado()
{
    const auto nombre = [this](std::uint32_t pid) { return procesos_linux::nombreDeProceso(_raizProc, pid); };
    const auto flujos = _pulse.flujos();
    audio::Muestra muestra = flujos ? audio_linux::muestra(*flujos, nombre) : audio::Muestra{};
    if (audio_linux::suenaNavegador(muestra))
        muestra.ventanas = ventanas();
    return audio::detectar(muestra, _memoria);
}
