/*
 * Runs external programs through QProcess, either awaited with their output collected or detached.
 * correr gathers both streams as they arrive, kills the program on time-out or excess output, and
 * reports the outcome in a ResultadoProceso.
 */
#include "process_runner.h"

#include "utils/registro.h"

#include <QProcess>
#include <QTimer>

#include <qcoroprocess.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

class RunnerReal final : public ProcessRunner
{
public:
    // The parameters are taken by value so that they live in the coroutine's frame across each
    // co_await.
    QCoro::Task<ResultadoProceso> correr(QString programa, QStringList args, std::chrono::milliseconds limite) override
    {
        auto proceso = std::make_unique<QProcess>();
        ResultadoProceso r;
        // Read as it comes so that a runaway program is stopped at the cap instead of
        // filling the memory.
        const auto leer = [&r, &programa, p = proceso.get()] {
            r.salida += p->readAllStandardOutput();
            r.errores += p->readAllStandardError();
            // The cap counts both streams together. Once excedido is set the warning and the kill
            // are not repeated.
            if (r.excedido || r.salida.size() + r.errores.size() <= kSalidaMaxima)
                return;
            r.excedido = true;
            qCWarning(lcPlatform).noquote() << u"proceso: "_s + programa + u" escribió más de 8 MiB; lo detengo"_s;
            p->kill();
        };
        QObject::connect(proceso.get(), &QProcess::readyReadStandardOutput, proceso.get(), leer);
        QObject::connect(proceso.get(), &QProcess::readyReadStandardError, proceso.get(), leer);
        proceso->start(programa, args);
        r.iniciado = co_await qCoro(proceso.get()).waitForStarted(limite);
        if (!r.iniciado)
            co_return r;
        const bool termino = co_await qCoro(proceso.get()).waitForFinished(limite);
        if (!termino) {
            r.vencido = true;
            proceso->kill();
            // Lets the killed process be reaped and its last output arrive.
            co_await qCoro(proceso.get()).waitForFinished(std::chrono::milliseconds(2000));
        }
        r.codigo = proceso->exitStatus() == QProcess::NormalExit ? proceso->exitCode() : -1;
        // Fetches what no signal has delivered yet; this too can pass the cap, so excedido is
        // tested afterwards.
        leer();
        // leer refers to r, which is destroyed before proceso; a late signal from the process
        // would write into a dead object.
        QObject::disconnect(proceso.get(), nullptr, nullptr, nullptr);
        if (r.excedido) {
            r.codigo = -1;
            r.salida.clear();
            r.errores.clear();
        }
        co_return r;
    }

    bool iniciarSuelto(const QString &programa, const QStringList &args) override
    {
        return QProcess::startDetached(programa, args);
    }
};

} // namespace

ProcessRunner &ProcessRunner::real()
{
    static RunnerReal runner;
    return runner;
}
