/*
 * Backs the shared real clock with one single-shot QTimer per request, held in a table by id.
 * Firing, cancelling and the death of the context each take the entry out of that table, so
 * whichever comes first wins and the others find nothing.
 */
#include "reloj.h"

#include <QHash>
#include <QTimer>

namespace {

class RelojReal final : public Reloj
{
public:
    QDateTime ahora() const override { return QDateTime::currentDateTime(); }

    Id despues(std::chrono::milliseconds espera, const QObject *contexto, std::function<void()> accion) override
    {
        // Incremented before use, so the first id is 1 and 0 stays free to mean "no timer".
        const Id id = ++_ultimo;
        auto *t = new QTimer();
        t->setSingleShot(true);
        QObject::connect(t, &QTimer::timeout, contexto ? contexto : t, [this, id, accion = std::move(accion)] {
            // Removed before the action runs, so an action that cancels its own id finds no entry.
            if (auto *timer = _timers.take(id))
                timer->deleteLater();
            accion();
        });
        // The timer itself goes with its context, so that none is left waiting for nobody.
        if (contexto)
            QObject::connect(contexto, &QObject::destroyed, t, [this, id] { cancelar(id); });
        _timers.insert(id, t);
        t->start(espera);
        return id;
    }

    void cancelar(Id id) override
    {
        if (QTimer *t = _timers.take(id)) {
            t->stop();
            t->deleteLater();
        }
    }

private:
    Id _ultimo = 0;
    QHash<Id, QTimer *> _timers;
};

} // namespace

Reloj &Reloj::real()
{
    static RelojReal reloj;
    return reloj;
}
