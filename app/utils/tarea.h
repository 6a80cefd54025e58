#pragma once

#include <QString>

#include <qcorotask.h>

#include <functional>

// Fire-and-forget for coroutines started from the UI: an exception that escapes one
// reaches the process-wide handler instead of ending the process.
namespace tarea {

using Manejador = std::function<void(const QString &error)>;

// The handler that receives every otherwise uncaught asynchronous error.
void alFallar(Manejador manejador);
void reportar(const QString &error);

void lanzar(QCoro::Task<> t);

// How many coroutines handed to `lanzar` have not ended yet. Tests wait for it to reach
// zero to know that all the work an action started is over (its requests answered and
// their answers applied), instead of sleeping and hoping it was.
[[nodiscard]] int enCurso();

} // namespace tarea
