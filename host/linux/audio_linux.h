#pragma once

#include "audio_pulse.h"
#include "trabajador.h"
#include "ventanas_x11.h"

#include <QDBusConnection>

#include <qcorotask.h>

#include <string>

// The audio state of this PC: the sound server's streams, and for a sounding browser
// the window titles (X11) and the players' titles (MPRIS), fed to the shared detection.
// The sound server and the X server are asked on a thread of their own (their libraries
// answer only synchronously), the players asynchronously on the bus; the caller awaits.
class AudioLinux
{
public:
    AudioLinux(std::string servidor, std::string pantalla, QDBusConnection sesion, std::string raizProc);

    // Nothing is playing when the sound server cannot be asked.
    [[nodiscard]] QCoro::Task<audio::EstadoAudio> estado();

    // The volume keys on the default sink (see `ConexionPulse`).
    [[nodiscard]] QCoro::Task<bool> cambiarVolumen(int puntos);
    [[nodiscard]] QCoro::Task<bool> alternarSilencio();

private:
    [[nodiscard]] std::string nombreDeProceso(std::uint32_t pid) const;

    // Used only on `_hilo`.
    ConexionPulse _pulse;
    VentanasX11 _x11;
    const QDBusConnection _sesion;
    const std::string _raizProc;
    // The browser-kind memory of this process; only `estado` touches it, on the caller's
    // thread.
    audio::MemoriaNavegador _memoria;
    // Last, so that it ends first: no job outlives what it uses.
    Trabajador _hilo;
};
