#pragma once

#include <QByteArray>
#include <QStringList>

#include <qcorotask.h>

#include <chrono>

// The programs the module starts ("powershell", "cmd", "shutdown", "explorer", "reg" on
// Windows; their Linux counterparts). Injected so that the exact argument lists can be
// tested on any platform without running anything.
// Output beyond this is never a real answer of the programs we run.
constexpr qsizetype kSalidaMaxima = 8 * 1024 * 1024;

struct ResultadoProceso
{
    bool iniciado = false; // false: the program could not be started at all
    bool vencido = false; // killed at the time limit
    int codigo = -1; // exit code when it finished
    QByteArray salida; // standard output
    QByteArray errores; // standard error
    bool excedido = false; // killed: its output passed kSalidaMaxima

    [[nodiscard]] bool ok() const { return iniciado && !vencido && !excedido && codigo == 0; }
};

class ProcessRunner
{
public:
    virtual ~ProcessRunner() = default;
    // Starts `programa` with `args` (no shell involved), waits at most `limite`.
    [[nodiscard]] virtual QCoro::Task<ResultadoProceso> correr(QString programa, QStringList args,
                                                               std::chrono::milliseconds limite) = 0;
    // Starts it and does not wait; true when it started.
    virtual bool iniciarSuelto(const QString &programa, const QStringList &args) = 0;

    // The real runner (QProcess).
    [[nodiscard]] static ProcessRunner &real();
};
