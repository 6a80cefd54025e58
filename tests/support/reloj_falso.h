/*
 * Simulates time with a stored date and a map of one-shot timers, so timed code can be tested
 * without waiting. `despues` files an action under its due time, and `avanzar` runs the due ones
 * synchronously, inside its own call.
 */
#pragma once

#include "utils/reloj.h"

#include <QPointer>

#include <map>

// A clock that moves only when the test says so; due timers fire in time order.
class RelojFalso final : public Reloj
{
public:
    explicit RelojFalso(QDateTime inicio = QDateTime(QDate(2026, 12, 15), QTime(10, 0))) : _ahora(std::move(inicio)) {}

    QDateTime ahora() const override { return _ahora; }

    Id despues(std::chrono::milliseconds espera, const QObject *contexto, std::function<void()> accion) override
    {
        // Ids grow from 1, so the map's key order is the order in which timers were set.
        const Id id = ++_ultimo;
        _pendientes.emplace(id,
                            Pendiente{_ahora.addMSecs(espera.count()), espera, contexto != nullptr,
                                      QPointer<const QObject>(contexto), std::move(accion)});
        return id;
    }

    void cancelar(Id id) override { _pendientes.erase(id); }

    // Moves time forward, firing every timer that falls due on the way.
    void avanzar(std::chrono::milliseconds cuanto)
    {
        const QDateTime fin = _ahora.addMSecs(cuanto.count());
        for (;;) {
            // Searched afresh each round because an action may set or cancel timers. With waits of
            // 50 and 20 ms, `avanzar(60ms)` fires at +20, then +50, and ends at +60; on a tie the
            // strict `<` keeps the earlier id.
            auto siguiente = _pendientes.end();
            for (auto it = _pendientes.begin(); it != _pendientes.end(); ++it) {
                if (it->second.cuando <= fin
                    && (siguiente == _pendientes.end() || it->second.cuando < siguiente->second.cuando))
                    siguiente = it;
            }
            if (siguiente == _pendientes.end())
                break;
            _ahora = siguiente->second.cuando;
            auto accion = std::move(siguiente->second.accion);
            const bool huerfano = siguiente->second.conContexto && !siguiente->second.contexto;
            // Erased before the action runs, so the action can call `cancelar` or `despues`
            // without invalidating an iterator still in use.
            _pendientes.erase(siguiente);
            if (!huerfano)
                accion();
        }
        _ahora = fin;
    }

    // Delays of the timers still pending, in the order they were set.
    [[nodiscard]] QList<qint64> esperas() const
    {
        // These are the delays as requested, not the time remaining.
        QList<qint64> r;
        for (const auto &[id, p] : _pendientes)
            r << p.espera.count();
        return r;
    }
    [[nodiscard]] int pendientes() const { return int(_pendientes.size()); }

private:
    struct Pendiente
    {
        QDateTime cuando;
        std::chrono::milliseconds espera;
        // Tells a timer set without a context, which still fires, from one whose context was
        // destroyed, which is dropped: `contexto` is null in both cases.
        bool conContexto;
        QPointer<const QObject> contexto;
        std::function<void()> accion;
    };
    QDateTime _ahora;
    Id _ultimo = 0;
    std::map<Id, Pendiente> _pendientes;
};
