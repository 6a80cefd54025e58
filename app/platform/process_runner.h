#pragma once

#include <QByteArray>
#include <QStringList>

#include <qcorotask.h>

#include <chrono>

// The programs the module starts ("powershell", "cmd", "shutdown", "explorer", "reg" on
// Windows; their Linux counterparts). Injected so that the exact argument lists can be
// tested on any platform without running anything.
struct ResultadoProceso
{
    bool iniciado = false; // false: the program could not be started at all
    bool vencido = false; // killed at the time limit
    int codigo = -1; // exit code when it finished
    QByteArray salida; // standard output
    QByteArray errores; // standard error

    [[nodiscard]] bool ok() const { return iniciado && !vencido && codigo == 0; }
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
