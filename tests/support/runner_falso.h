#pragma once

#include "platform/process_runner.h"

#include <QList>

#include <functional>

// Records every program the code under test would start and answers from a script;
// nothing is ever run.
class RunnerFalso final : public ProcessRunner
{
public:
    struct Llamada
    {
        QString programa;
        QStringList args;
        bool suelto = false;
    };

    QCoro::Task<ResultadoProceso> correr(QString programa, QStringList args, std::chrono::milliseconds) override
    {
        llamadas.append({programa, args, false});
        co_return responder(llamadas.last());
    }
    bool iniciarSuelto(const QString &programa, const QStringList &args) override
    {
        llamadas.append({programa, args, true});
        return responder(llamadas.last()).iniciado;
    }

    // Default: every program starts and exits 0 with no output.
    std::function<ResultadoProceso(const Llamada &)> responder = [](const Llamada &) {
        return ResultadoProceso{true, false, 0, {}, {}};
    };
    QList<Llamada> llamadas;
};
