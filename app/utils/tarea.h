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

} // namespace tarea
