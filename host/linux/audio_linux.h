#pragma once

#include "audio_pulse.h"
#include "ventanas_x11.h"

#include <QDBusConnection>

#include <string>

// The audio state of this PC: the sound server's streams, and for a sounding browser
// the window titles (X11) and the players' titles (MPRIS), fed to the shared detection.
class AudioLinux
{
public:
    AudioLinux(std::string servidor, std::string pantalla, QDBusConnection sesion, std::string raizProc);

    // Nothing is playing when the sound server cannot be asked.
    [[nodiscard]] audio::EstadoAudio estado();

    [[nodiscard]] ConexionPulse &pulse() { return _pulse; }

private:
    [[nodiscard]] std::vector<audio::VentanaNavegador> ventanas();

    ConexionPulse _pulse;
    VentanasX11 _x11;
    QDBusConnection _sesion;
    std::string _raizProc;
    // The browser-kind memory of this process; only `estado` touches it.
    audio::MemoriaNavegador _memoria;
};
