#pragma once

#include "flujos_audio.h"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

struct pa_context;
struct pa_mainloop;
struct pa_operation;

// The sound server through libpulse: PulseAudio itself, or PipeWire through
// pipewire-pulse, which speaks the same protocol. The connection is made on first use and
// kept, because the link asks every two seconds and connecting costs more than asking.
// Every call is synchronous with a short deadline; a server that is missing, gone or too
// slow is a failure, never a wait. The server is never started on our behalf.
class ConexionPulse
{
public:
    // `servidor`: a server string ("unix:/run/user/1000/pulse/native"); empty for the
    // user's default (PULSE_SERVER, client.conf, the runtime folder).
    explicit ConexionPulse(std::string servidor = {}, std::chrono::milliseconds plazo = std::chrono::milliseconds(300));
    ~ConexionPulse();
    ConexionPulse(const ConexionPulse &) = delete;
    ConexionPulse &operator=(const ConexionPulse &) = delete;

    // The streams of every sink and every source. None when the server cannot be asked.
    [[nodiscard]] std::optional<audio_linux::Flujos> flujos();

    // The default sink's volume, `puntos` percent up or down (never above 100 %); a
    // change of volume also unmutes, as the keyboard's volume keys do.
    [[nodiscard]] bool cambiarVolumen(int puntos);
    [[nodiscard]] bool alternarSilencio();

    // For the callbacks of libpulse, which know only a plain pointer.
    struct Espera;

private:
    using Instante = std::chrono::steady_clock::time_point;

    bool conectar(Instante limite);
    void cerrar();
    // Runs the loop until `listo` or the deadline; false when the connection failed.
    bool iterar(const std::function<bool()> &listo, Instante limite);
    // Waits for the operations started on `espera`; on a failure they are cancelled and
    // the connection is dropped, so no late answer reaches a dead stack frame.
    bool esperar(Espera &espera, Instante limite);

    std::string _servidor;
    std::chrono::milliseconds _plazo;
    pa_mainloop *_bucle = nullptr;
    pa_context *_contexto = nullptr;
};
