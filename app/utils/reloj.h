#pragma once

#include <QDateTime>
#include <QObject>

#include <chrono>
#include <coroutine>
#include <functional>

// Time as the services see it: "now" and one-shot timers. Injected so that back-off,
// debounces and polls are tested without waiting.
class Reloj
{
public:
    using Id = quint64;
    virtual ~Reloj() = default;
    [[nodiscard]] virtual QDateTime ahora() const = 0;
    // Runs `accion` once after `espera` on the event loop, unless `contexto` was destroyed
    // by then (as QTimer::singleShot with a context does); 0 is never a valid id.
    virtual Id despues(std::chrono::milliseconds espera, const QObject *contexto, std::function<void()> accion) = 0;
    // Cancelling an id that already fired or was cancelled is harmless.
    virtual void cancelar(Id id) = 0;

    // The process's real clock.
    [[nodiscard]] static Reloj &real();
};

// `co_await Pausa{reloj, this, espera}` resumes the coroutine after `espera` on that
// clock; when `contexto` dies first the coroutine is never resumed, so the code after the
// pause cannot touch a destroyed object.
struct Pausa
{
    Reloj &reloj;
    const QObject *contexto;
    std::chrono::milliseconds espera;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const
    {
        reloj.despues(espera, contexto, [h] { h.resume(); });
    }
    void await_resume() const noexcept {}
};
