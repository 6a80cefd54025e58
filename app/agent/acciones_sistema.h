#pragma once

#include "link/pc_resultado.h"
#include "platform/comando.h"
#include "platform/comandos_linux.h"
#include "platform/process_runner.h"

#include <QVariantMap>

#include <functional>
#include <optional>

// "sistema" and "musica": locking, suspending and shutting down this PC (after the
// user's chance to say no), and the media keys.
struct AccionesSistema
{
    // The native channel; an absent answer for whatever failed.
    std::function<QCoro::Task<std::optional<QVariant>>(QString metodo, QVariantMap args)> canal;
    // Linux: the 12-second shut-down warning of our own; 1 go on, 2 cancelled.
    std::function<QCoro::Task<int>(bool reiniciar)> confirmarApagado;
    ProcessRunner *runner = nullptr;
    Plataforma plataforma = plataformaActual();
    comandos_linux::EntornoLinux entornoLinux;
    // A play or skip key went out: "play" no longer asks whether anything is sounding.
    bool teclaMediaEnviada = false;

    // "bloquear", "suspender", "apagar" or "reiniciar".
    QCoro::Task<PcResultado> sistema(QString que);
    // "play", "pausa", "next", "prev", "vol+", "vol-" or "mute".
    QCoro::Task<PcResultado> musica(QString que);

private:
    QCoro::Task<PcResultado> apagar(bool reiniciar);
};
