#pragma once

#include "platform/process_runner.h"

#include <QStringList>

#include <chrono>
#include <optional>

// One program start as the platform command builders describe it: never a shell line,
// always a program and its separate arguments.
struct Comando
{
    QString programa;
    QStringList args;
    // Start and do not wait (a desktop program started by name on Linux, which would
    // otherwise keep the caller waiting until the user closes it).
    bool suelto = false;

    friend bool operator==(const Comando &, const Comando &) = default;
};

enum class Plataforma { Windows, Linux };

[[nodiscard]] constexpr Plataforma plataformaActual()
{
#ifdef Q_OS_WIN
    return Plataforma::Windows;
#else
    return Plataforma::Linux;
#endif
}

// Runs `c` through `runner`. A detached start has no exit code: it counts as finished
// with code 0 when it started, so callers read every command the same way.
[[nodiscard]] QCoro::Task<ResultadoProceso> correrComando(ProcessRunner &runner, Comando c,
                                                          std::chrono::milliseconds limite);

// Runs `c` when there is one and a runner to run it; true when it finished well. Absent
// commands are the builders' way of saying "not on this desktop".
[[nodiscard]] QCoro::Task<bool> correrSiHay(ProcessRunner *runner, std::optional<Comando> c,
                                            std::chrono::milliseconds limite);
