/*
 * Runs detached coroutines inside a wrapper that counts them and catches what they throw. The
 * count and the handler are shared by the whole process; without a handler, errors go to the log.
 */
#include "tarea.h"

#include "utils/registro.h"

#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace tarea {
namespace {

Manejador &manejador()
{
    // Built on first use, so callers do not depend on static initialisation order.
    static Manejador m;
    return m;
}

int g_enCurso = 0;

QCoro::Task<> vigilar(QCoro::Task<> t)
{
    ++g_enCurso;
    try {
        co_await std::move(t);
    } catch (const std::exception &e) {
        reportar(QString::fromUtf8(e.what()));
    } catch (...) {
        reportar(u"excepción desconocida"_s);
    }
    // Reached after a reported exception too, so a failed task still leaves the count.
    --g_enCurso;
}

} // namespace

void alFallar(Manejador m) { manejador() = std::move(m); }

void reportar(const QString &error)
{
    if (manejador())
        manejador()(error);
    else
        qCWarning(lcCore).noquote() << "Unhandled async error: " + error;
}

void lanzar(QCoro::Task<> t)
{
    // The returned task is dropped on purpose: the coroutine runs on and frees itself.
    [[maybe_unused]] auto vigilada = vigilar(std::move(t));
}

int enCurso() { return g_enCurso; }

} // namespace tarea
