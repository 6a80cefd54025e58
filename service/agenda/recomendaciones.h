#pragma once

#include "almacen_agenda.h"

#include <QJsonArray>
#include <QTimeZone>

// What Moxel suggests from a robot's agenda: a clash in the coming week ("choque"),
// today's pending reminders ("pendiente"), tomorrow's first thing ("manana") and the
// free time before the next one ("libre", always present so there is one to show).
// Each has "id", "tipo", "etiqueta", "texto" and "vence_s" (when it stops applying).
namespace recomendaciones {

// The next firing of a reminder after `ahora`: its own time while ahead, else the
// routine's next time in `zona`; 0 when none. Disabled reminders keep theirs.
[[nodiscard]] qint64 nextS(const AlmacenAgenda::Recordatorio &r, qint64 ahora, const QTimeZone &zona);

// Changes whenever anything `construir` reads from the store does.
[[nodiscard]] QByteArray huella(const QList<AlmacenAgenda::Recordatorio> &recordatorios,
                                const QList<AlmacenAgenda::Evento> &eventos, const QTimeZone &zona);

// The earliest "vence_s" of a built list: until then, with the same data, it stands.
[[nodiscard]] qint64 vence(const QJsonArray &recos, qint64 ahora);

[[nodiscard]] QJsonArray construir(const QList<AlmacenAgenda::Recordatorio> &recordatorios,
                                   const QList<AlmacenAgenda::Evento> &eventos, qint64 ahora, const QTimeZone &zona);

} // namespace recomendaciones
