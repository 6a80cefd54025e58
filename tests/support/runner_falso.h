#pragma once

#include "platform/process_runner.h"

#include <QList>

#include <coroutine>
#include <functional>
#include <utility>

// Records every program the code under test would start and answers from a script;
// nothing is ever run. With `retener` the programs it is asked to wait for do not end
// until the test calls `soltar`, as a slow program would.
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
        const Llamada llamada = llamadas.last();
        if (retener)
            co_await Espera{this};
        co_return responder(llamada);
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

    bool retener = false;
    // Ends the programs that are waiting, in the order they started.
    void soltar()
    {
        retener = false;
        const auto esperando = std::exchange(_esperando, {});
        for (std::coroutine_handle<> h : esperando)
            h.resume();
    }
    [[nodiscard]] qsizetype enCurso() const { return _esperando.size(); }

private:
    struct Espera
    {
        RunnerFalso *runner;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) const { runner->_esperando.append(h); }
        void await_resume() const noexcept {}
    };
    QList<std::coroutine_handle<>> _esperando;
};
