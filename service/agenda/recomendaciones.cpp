/*
 * Builds a short list of JSON suggestions out of a robot's reminders and events. `construir` gets
 * the coming week's timed things from `ocurrencias`, which unrolls routines into single firings
 * sorted by start, and derives the suggestions from that list and the raw reminders. `huella` and
 * `vence` let a caller keep a built list: one tells whether the data changed, the other until
 * which second the list holds. Nothing here reads the clock or the store, so `ahora` and the zone
 * come in as arguments. Times are in seconds, except the events' own fields, which are in
 * milliseconds.
 */
#include "recomendaciones.h"

#include "planner/fechas.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>
#include <QJsonObject>

#include <algorithm>
#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace recomendaciones {

namespace {

constexpr qint64 kSemana = 7 * 24 * 3600;
constexpr qint64 kMediaHora = 30 * 60;

struct Ocurrencia
{
    QString id;
    QString titulo;
    qint64 inicio;
    qint64 fin;
};

fechas::Rutina rutinaDe(const AlmacenAgenda::Recordatorio &r, const QTimeZone &zona)
{
    QList<int> horas = fechas::listaHoras(r.horas);
    // A routine without an hour list fires at the local time of day of `atS`, as minutes since
    // midnight: 08:30 gives 8 * 60 + 30 = 510.
    if (horas.isEmpty()) {
        const QTime t = fechas::local(r.atS, zona).time();
        horas << t.hour() * 60 + t.minute();
    }
    return {r.recurrencia, fechas::listaDias(r.dias), horas};
}

// Timed things from `ahora` to a week ahead, by start.
QList<Ocurrencia> ocurrencias(const QList<AlmacenAgenda::Recordatorio> &recordatorios,
                              const QList<AlmacenAgenda::Evento> &eventos, qint64 ahora, const QTimeZone &zona)
{
    QList<Ocurrencia> r;
    const qint64 hasta = ahora + kSemana;
    for (const auto &e : eventos) {
        const qint64 inicio = e.startMs / 1000;
        // An event with no end, or with one not after its start, counts as half an hour, so that
        // the clash test has a span to compare.
        const qint64 fin = e.endMs && *e.endMs > e.startMs ? *e.endMs / 1000 : inicio + kMediaHora;
        // Testing the end against `ahora` keeps an event already under way, which can still clash
        // with the next thing.
        if (!e.allDay && fin > ahora && inicio < hasta)
            r.append({e.id, e.title, inicio, fin});
    }
    for (const auto &rec : recordatorios) {
        if (!rec.enabled || rec.diaCompleto)
            continue;
        if (rec.recurrencia.isEmpty()) {
            if (rec.atS > ahora && rec.atS < hasta)
                r.append({rec.id, rec.titulo, rec.atS, rec.atS + kMediaHora});
            continue;
        }
        const fechas::Rutina rutina = rutinaDe(rec, zona);
        const QDate hoy = fechas::diaDe(ahora, zona);
        for (int i = 0; i < 7; ++i) {
            const QDate dia = hoy.addDays(i);
            if (!rutina.tocaEl(dia))
                continue;
            for (const int m : rutina.horas) {
                // Each day's second is worked out anew instead of adding 24 hours, since days
                // differ in length when the clocks change.
                const qint64 s = fechas::segundosEn(dia, QTime(m / 60, m % 60), zona);
                if (s > ahora && s < hasta)
                    r.append({rec.id, rec.titulo, s, s + kMediaHora});
            }
        }
    }
    // Events were appended first, so on equal starts the stable sort leaves them ahead of
    // reminders.
    std::stable_sort(r.begin(), r.end(), [](const auto &a, const auto &b) { return a.inicio < b.inicio; });
    return r;
}

QJsonObject reco(const QString &id, const QString &tipo, const QString &etiqueta, const QString &texto, qint64 vence)
{
    return {{u"id"_s, id}, {u"tipo"_s, tipo}, {u"etiqueta"_s, etiqueta}, {u"texto"_s, texto}, {u"vence_s"_s, vence}};
}

QString hora(qint64 s, const QTimeZone &zona) { return fechas::reloj(fechas::local(s, zona).time()); }

} // namespace

qint64 nextS(const AlmacenAgenda::Recordatorio &r, qint64 ahora, const QTimeZone &zona)
{
    if (r.recurrencia.isEmpty())
        return r.atS > ahora ? r.atS : 0;
    return fechas::siguiente(rutinaDe(r, zona), ahora, zona).value_or(0);
}

QByteArray huella(const QList<AlmacenAgenda::Recordatorio> &recordatorios, const QList<AlmacenAgenda::Evento> &eventos,
                  const QTimeZone &zona)
{
    QByteArray datos;
    QDataStream s(&datos, QIODevice::WriteOnly);
    // The counts mark where each list ends, and has_value() sets an absent end apart from a stored
    // 0. Row order counts too: the same rows in another order give another hash.
    s << zona.id() << qsizetype(recordatorios.size());
    for (const auto &r : recordatorios)
        s << r.id << r.tipo << r.titulo << r.atS << r.recurrencia << r.dias << r.leads << r.cat << r.horas
          << r.diaCompleto << r.enabled;
    s << qsizetype(eventos.size());
    for (const auto &e : eventos)
        s << e.id << e.title << e.startMs << e.endMs.has_value() << e.endMs.value_or(0) << e.allDay << e.prov;
    return QCryptographicHash::hash(datos, QCryptographicHash::Sha256);
}

qint64 vence(const QJsonArray &recos, qint64 ahora)
{
    // Expiries of 500 and 300 give 300. An empty list answers `ahora`, so it is already due for
    // rebuilding.
    qint64 r = std::numeric_limits<qint64>::max();
    for (const QJsonValue v : recos)
        r = std::min(r, qint64(v.toObject().value("vence_s"_L1).toDouble()));
    return recos.isEmpty() ? ahora : r;
}

QJsonArray construir(const QList<AlmacenAgenda::Recordatorio> &recordatorios,
                     const QList<AlmacenAgenda::Evento> &eventos, qint64 ahora, const QTimeZone &zona)
{
    QJsonArray r;
    const QList<Ocurrencia> todas = ocurrencias(recordatorios, eventos, ahora, zona);
    const QDate hoy = fechas::diaDe(ahora, zona);
    const qint64 manana = fechas::inicioDelDia(hoy.addDays(1), zona);

    for (qsizetype i = 1; i < todas.size(); ++i) {
        const Ocurrencia &a = todas[i - 1];
        const Ocurrencia &b = todas[i];
        // A reminder at 09:00 ends at 09:30 here, so it clashes with an event at 09:15 but not
        // with one at 09:30. Firings of one routine share an id and do not clash among themselves.
        if (a.fin > b.inicio && a.id != b.id) {
            const QDate dia = fechas::diaDe(b.inicio, zona);
            r.append(reco(u"choque-%1-%2-%3"_s.arg(a.id, b.id).arg(b.inicio), u"choque"_s, u"Choque de horario"_s,
                          u"«%1» y «%2» se cruzan el %3 a las %4."_s.arg(a.titulo, b.titulo, fechas::fechaCorta(dia),
                                                                         hora(b.inicio, zona)),
                          b.inicio));
            break;
        }
    }

    QList<AlmacenAgenda::Recordatorio> pendientes;
    for (const auto &rec : recordatorios) {
        // Only one-off reminders count as pending; one at exactly midnight belongs to tomorrow.
        if (rec.enabled && rec.recurrencia.isEmpty() && !rec.diaCompleto && rec.atS > ahora && rec.atS < manana)
            pendientes << rec;
    }
    std::sort(pendientes.begin(), pendientes.end(), [](const auto &a, const auto &b) { return a.atS < b.atS; });
    if (!pendientes.isEmpty()) {
        const QString cuantos =
            pendientes.size() == 1 ? u"un recordatorio"_s : u"%1 recordatorios"_s.arg(pendientes.size());
        // It expires when the first one fires, because the count and the next title both change
        // then.
        r.append(reco(u"pendiente-"_s + hoy.toString(Qt::ISODate), u"pendiente"_s, u"Pendiente"_s,
                      u"Te queda %1 hoy; el próximo, «%2» a las %3."_s.arg(cuantos, pendientes.first().titulo,
                                                                           hora(pendientes.first().atS, zona)),
                      pendientes.first().atS));
    }

    // The day check stops something from the day after tomorrow being announced as tomorrow's when
    // tomorrow is empty.
    const auto primeroManana = std::find_if(todas.begin(), todas.end(), [&](const Ocurrencia &o) {
        return o.inicio >= manana && fechas::diaDe(o.inicio, zona) == hoy.addDays(1);
    });
    if (primeroManana != todas.end())
        r.append(
            reco(u"manana-"_s + hoy.toString(Qt::ISODate), u"manana"_s, u"Mañana"_s,
                 u"Mañana empiezas con «%1» a las %2."_s.arg(primeroManana->titulo, hora(primeroManana->inicio, zona)),
                 manana));

    const auto siguienteHoy = std::find_if(todas.begin(), todas.end(),
                                           [&](const Ocurrencia &o) { return o.inicio > ahora && o.inicio < manana; });
    // Both branches append one entry, so the list is never empty. With nothing left today it holds
    // until midnight, otherwise until the next start.
    if (siguienteHoy == todas.end())
        r.append(reco(u"libre-"_s + hoy.toString(Qt::ISODate), u"libre"_s, u"Tiempo libre"_s,
                      u"Hoy ya no tienes nada más. Buen momento para descansar."_s, manana));
    else
        r.append(reco(u"libre-%1"_s.arg(siguienteHoy->inicio), u"libre"_s, u"Tiempo libre"_s,
                      u"Tienes libre hasta las %1, cuando toca «%2»."_s.arg(hora(siguienteHoy->inicio, zona),
                                                                            siguienteHoy->titulo),
                      siguienteHoy->inicio));
    return r;
}

} // namespace recomendaciones
