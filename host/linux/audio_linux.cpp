#include "audio_linux.h"

#include "mpris.h"
#include "procesos_linux.h"

AudioLinux::AudioLinux(std::string servidor, std::string pantalla, QDBusConnection sesion, std::string raizProc)
    : _pulse(std::move(servidor))
    , _x11(std::move(pantalla))
    , _sesion(std::move(sesion))
    , _raizProc(std::move(raizProc))
{}

std::string AudioLinux::nombreDeProceso(std::uint32_t pid) const
{
    return procesos_linux::nombreDeProceso(_raizProc, pid);
}

QCoro::Task<audio::EstadoAudio> AudioLinux::estado()
{
    const auto nombre = [this](std::uint32_t pid) { return nombreDeProceso(pid); };
    // On the worker: the streams, and for a sounding browser the window titles first, as
    // the detection reads the first title of each browser.
    // (Bound to a local first: g++ 12 mishandles a lambda built inside a co_await.)
    std::function<audio::Muestra()> trabajo = [this, nombre] {
        const auto flujos = _pulse.flujos();
        audio::Muestra m = flujos ? audio_linux::muestra(*flujos, nombre) : audio::Muestra{};
        if (audio_linux::suenaNavegador(m))
            m.ventanas = _x11.ventanas(nombre);
        return m;
    };
    audio::Muestra muestra = co_await _hilo.correr(std::move(trabajo));
    // The players' titles count where the desktop shows none (Wayland).
    if (audio_linux::suenaNavegador(muestra)) {
        const std::vector<mpris::Reproductor> reproductores = co_await mpris::reproductores(_sesion);
        const auto titulos = mpris::titulos(reproductores, nombre);
        muestra.ventanas.insert(muestra.ventanas.end(), titulos.begin(), titulos.end());
    }
    co_return audio::detectar(muestra, _memoria);
}

QCoro::Task<bool> AudioLinux::cambiarVolumen(int puntos)
{
    return _hilo.correr<bool>([this, puntos] { return _pulse.cambiarVolumen(puntos); });
}

QCoro::Task<bool> AudioLinux::alternarSilencio()
{
    return _hilo.correr<bool>([this] { return _pulse.alternarSilencio(); });
}
