#include "process_runner.h"

#include <QProcess>
#include <QTimer>

#include <qcoroprocess.h>

#include <memory>

namespace {

class RunnerReal final : public ProcessRunner
{
public:
    QCoro::Task<ResultadoProceso> correr(QString programa, QStringList args, std::chrono::milliseconds limite) override
    {
        auto proceso = std::make_unique<QProcess>();
        ResultadoProceso r;
        proceso->start(programa, args);
        r.iniciado = co_await qCoro(proceso.get()).waitForStarted(limite);
        if (!r.iniciado)
            co_return r;
        const bool termino = co_await qCoro(proceso.get()).waitForFinished(limite);
        if (!termino) {
            r.vencido = true;
            proceso->kill();
            co_await qCoro(proceso.get()).waitForFinished(std::chrono::milliseconds(2000));
        }
        r.codigo = proceso->exitStatus() == QProcess::NormalExit ? proceso->exitCode() : -1;
        r.salida = proceso->readAllStandardOutput();
        r.errores = proceso->readAllStandardError();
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
