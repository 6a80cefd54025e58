#pragma once

#include "platform/workspace_channel.h"

#include <QList>
#include <QMap>
#include <QQueue>
#include <QSet>

#include <coroutine>
#include <utility>

// A native channel that answers from a script: per method, a queue of answers (the
// last one repeats); an unscripted method is "not implemented". A method can be held:
// its calls then wait, as a slow operating system would, until the test releases them.
class CanalFalso final : public WorkspaceChannel
{
public:
    QCoro::Task<std::optional<QVariant>> invocar(QString metodo, QVariantMap args) override
    {
        llamadas.append({metodo, args});
        if (_retenidos.contains(metodo))
            co_await Espera{this};
        auto it = _guion.find(metodo);
        if (it == _guion.end() || it->isEmpty())
            co_return std::nullopt;
        co_return it->size() > 1 ? it->dequeue() : it->head();
    }
    void responder(const QString &metodo, const std::optional<QVariant> &respuesta)
    {
        _guion[metodo].enqueue(respuesta);
    }

    // From now on the calls of `metodo` wait until `soltar`.
    void retener(const QString &metodo) { _retenidos.insert(metodo); }
    // Stops holding, and answers the waiting calls in the order they came (from the
    // script as it is now).
    void soltar()
    {
        _retenidos.clear();
        const auto esperando = std::exchange(_esperando, {});
        for (std::coroutine_handle<> h : esperando)
            h.resume();
    }
    // How many calls are waiting.
    [[nodiscard]] qsizetype retenidas() const { return _esperando.size(); }

    QList<std::pair<QString, QVariantMap>> llamadas;

private:
    struct Espera
    {
        CanalFalso *canal;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h) const { canal->_esperando.append(h); }
        void await_resume() const noexcept {}
    };

    QMap<QString, QQueue<std::optional<QVariant>>> _guion;
    QSet<QString> _retenidos;
    QList<std::coroutine_handle<>> _esperando;
};
