#pragma once

#include <QObject>

#include <qcorotask.h>

#include <condition_variable>
#include <coroutine>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// A thread of its own for the native calls that may take long (a sound server that is
// slow to answer, a shell operation on Windows), so that the GUI thread never waits for
// them. Jobs run there one after another, in the order they came, so what they share
// needs no lock; the coroutine that awaits one resumes on the thread that made the
// Trabajador, with the job's value or its exception.
class Trabajador
{
public:
    Trabajador();
    // Waits for the job that is running; jobs still queued are dropped, and whoever
    // awaits them (or the running one) is never resumed.
    ~Trabajador();
    Trabajador(const Trabajador &) = delete;
    Trabajador &operator=(const Trabajador &) = delete;

    template<typename T>
    [[nodiscard]] QCoro::Task<T> correr(std::function<T()> trabajo)
    {
        Espera<T> espera{*this, std::move(trabajo), std::nullopt, nullptr};
        co_return co_await espera;
    }

    // Whether the caller runs on the worker thread (for tests and assertions).
    [[nodiscard]] bool enElHilo() const { return std::this_thread::get_id() == _hilo.get_id(); }

private:
    template<typename T>
    struct Espera
    {
        Trabajador &t;
        std::function<T()> trabajo;
        std::optional<T> valor;
        std::exception_ptr error;

        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> h)
        {
            t.encolar([this, h] {
                try {
                    valor.emplace(trabajo());
                } catch (...) {
                    error = std::current_exception();
                }
                t.devolver(h);
            });
        }
        T await_resume()
        {
            if (error)
                std::rethrow_exception(error);
            return std::move(*valor);
        }
    };

    void encolar(std::function<void()> trabajo);
    // Resumes `h` on the owner's thread (from the worker thread).
    void devolver(std::coroutine_handle<> h);
    void bucle();

    QObject *_dueno; // lives on the owner's thread; what the answers are posted to
    std::mutex _m;
    std::condition_variable _hay;
    std::deque<std::function<void()>> _cola;
    bool _fin = false;
    std::thread _hilo;
};
