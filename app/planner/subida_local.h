#pragma once

#include "planner/calendar_event.h"

#include <QByteArray>
#include <QString>

#include <qcorotask.h>

class Reloj;

// Reminders that older versions kept on this PC, sent to the service one by one.
namespace subida_local {

// The key the entry goes up under: the same entry always gets the same key, so the
// service recognises a second try of a request it already stored.
[[nodiscard]] QString clave(const CalendarEvent &e);

// The "/reminders" body for the entry: a one-off reminder at its start, with its key as "id".
[[nodiscard]] QByteArray cuerpo(const QString &device, const CalendarEvent &e);

// True only when the service answered 200: anything else (a refused token, a time-out
// after the service stored it) leaves the entry to be sent again. `reloj` times the deadline.
[[nodiscard]] QCoro::Task<bool> subir(QString device, CalendarEvent e, Reloj &reloj);

} // namespace subida_local
