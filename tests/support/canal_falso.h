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
// its calls then wait, as a slow operating system would, until the test releases them,
// all at once or one by one in any order.
class CanalFalso final : public WorkspaceChannel
{
public:
    QCoro::Task<std::optional<QVariant>> invocar(QString metodo, QVariantMap args) override
    {
        llamadas.append({metodo, args});
        if (_retenidos.contains(metodo)) {
            const auto fijada = co_await Espera{this};
            if (fijada)
                co_return *fijada;
        }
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
        for (Espera *e : esperando)
            e->h.resume();
    }
    // Answers only the waiting call number `i` (in the order they came) with `respuesta`,
    // not from the script; the method stays held and the other calls keep waiting. This
    // is how a slow answer arrives after a later call's.
    void soltarUna(qsizetype i, const std::optional<QVariant> &respuesta)
    {
        Espera *e = _esperando.takeAt(i);
        e->respuesta.emplace(respuesta);
        e->h.resume();
    }
    // How many calls are waiting.
    [[nodiscard]] qsizetype retenidas() const { return _esperando.size(); }

    QList<std::pair<QString, QVariantMap>> llamadas;

private:
    // Lives in the waiting call's frame until it resumes, so the list can point at it. The
    // answer comes back through `await_resume`, not read from a named awaiter afterwards:
    // g++ 12 may await a copy of an awaiter named in `co_await`.
    struct Espera
    {
        explicit Espera(CanalFalso *c) : canal(c) {}
        CanalFalso *canal;
        std::coroutine_handle<> h;
        std::optional<std::optional<QVariant>> respuesta; // set: answers instead of the script
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle)
        {
            h = handle;
            canal->_esperando.append(this);
        }
        [[nodiscard]] std::optional<std::optional<QVariant>> await_resume() const { return respuesta; }
    };

    QMap<QString, QQueue<std::optional<QVariant>>> _guion;
    QSet<QString> _retenidos;
    QList<Espera *> _esperando;
};
