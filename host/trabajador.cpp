#include "trabajador.h"

#include <QMetaObject>

Trabajador::Trabajador() : _dueno(new QObject), _hilo([this] { bucle(); }) {}

Trabajador::~Trabajador()
{
    {
        std::lock_guard l(_m);
        _fin = true;
        _cola.clear();
    }
    _hay.notify_one();
    _hilo.join();
    // Answers posted by the last job and not yet delivered go with it, so nothing resumes
    // a coroutine of an owner that is gone.
    delete _dueno;
}

void Trabajador::encolar(std::function<void()> trabajo)
{
    {
        std::lock_guard l(_m);
        _cola.push_back(std::move(trabajo));
    }
    _hay.notify_one();
}

void Trabajador::devolver(std::coroutine_handle<> h)
{
    QMetaObject::invokeMethod(
        _dueno, [h] { h.resume(); }, Qt::QueuedConnection);
}

void Trabajador::bucle()
{
    for (;;) {
        std::function<void()> trabajo;
        {
            std::unique_lock l(_m);
            _hay.wait(l, [this] { return _fin || !_cola.empty(); });
            if (_fin)
                return;
            trabajo = std::move(_cola.front());
            _cola.pop_front();
        }
        trabajo();
    }
}
