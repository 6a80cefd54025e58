#pragma once

#include <QFuture>
#include <QPromise>
#include <QThreadPool>

#include <memory>
#include <type_traits>

namespace hilo {

// Runs `trabajo` on the shared thread pool and hands back its value as a future that a
// coroutine can await. Only for work that touches nothing but its own copies: the
// caller stays on the event loop and needs no locks.
template<typename F>
[[nodiscard]] QFuture<std::invoke_result_t<F>> enHilo(F trabajo)
{
    using T = std::invoke_result_t<F>;
    auto promesa = std::make_shared<QPromise<T>>();
    QFuture<T> futuro = promesa->future();
    promesa->start();
    QThreadPool::globalInstance()->start([promesa, trabajo = std::move(trabajo)]() mutable {
        promesa->addResult(trabajo());
        promesa->finish();
    });
    return futuro;
}

} // namespace hilo
