/*
 * Builds calendar events from two JSON shapes and writes one of them back. The stored shape has
 * ISO text dates and a numeric source, and fromJson and toJson must agree on it; the service's
 * agenda has millisecond times and a provider name, read by deAgenda. Unusable fields fall back to
 * defaults, with the caller's current time standing in where a moment is needed. Only a missing
 * start in the agenda shape rejects the entry.
 */
#include "planner/calendar_event.h"

#include "planner/fechas.h"

#include <QJsonValue>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

std::optional<QString> opcional(const QJsonValue &v)
{
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}

// Absent text is written as null, which opcional reads back as absent, while an empty string
// survives as an empty string.
QJsonValue aJson(const std::optional<QString> &v) { return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null); }

std::optional<QDateTime> fecha(const QJsonValue &v)
{
    if (!v.isString())
        return std::nullopt;
    QDateTime d = QDateTime::fromString(v.toString(), Qt::ISODateWithMs);
    if (!d.isValid())
        d = QDateTime::fromString(v.toString(), Qt::ISODate);
    return d.isValid() ? std::optional<QDateTime>(d) : std::nullopt;
}

// Milliseconds kept within the years a date can hold; none when not a finite number.
std::optional<qint64> milisegundos(const QJsonValue &v)
{
    if (!v.isDouble() || !std::isfinite(v.toDouble()))
        return std::nullopt;
    // Limited before the cast, because converting a double outside the range of qint64 is
    // undefined. Fractions are cut towards zero, so 1500.9 gives 1500.
    const double limite = double(fechas::kSegundosMax) * 1000.0;
    return static_cast<qint64>(std::clamp(std::trunc(v.toDouble()), -limite, limite));
}

} // namespace

CalendarEvent CalendarEvent::fromJson(const QJsonObject &o, const QDateTime &ahora)
{
    CalendarEvent e;
    e.id = o.value("id"_L1).toString();
    e.title = o.value("title"_L1).toString();
    // An unreadable start keeps the entry and places it at the current time; an unreadable end
    // just stays absent.
    e.start = fecha(o.value("start"_L1)).value_or(ahora);
    e.end = fecha(o.value("end"_L1));
    e.allDay = o.value("allDay"_L1) == QJsonValue(true);
    const QJsonValue fuente = o.value("source"_L1);
    int indice = int(CalSource::local);
    // Clamped before the conversion to the enum: 7 becomes 4, -1 becomes 0 and 2.9 becomes 2.
    // Since toJson stores the bare number, reordering CalSource would change the meaning of saved
    // entries.
    if (fuente.isDouble() && std::isfinite(fuente.toDouble()))
        indice = int(std::clamp(fuente.toDouble(), 0.0, 4.0));
    e.source = CalSource(indice);
    e.calendarId = opcional(o.value("calendarId"_L1));
    e.remoteId = opcional(o.value("remoteId"_L1));
    e.description = opcional(o.value("description"_L1));
    e.location = opcional(o.value("location"_L1));
    return e;
}

QJsonObject CalendarEvent::toJson() const
{
    return QJsonObject{
        {u"id"_s, id},
        {u"title"_s, title},
        {u"start"_s, start.toString(Qt::ISODateWithMs)},
        {u"end"_s, end ? QJsonValue(end->toString(Qt::ISODateWithMs)) : QJsonValue(QJsonValue::Null)},
        {u"allDay"_s, allDay},
        {u"source"_s, int(source)},
        {u"calendarId"_s, aJson(calendarId)},
        {u"remoteId"_s, aJson(remoteId)},
        {u"description"_s, aJson(description)},
        {u"location"_s, aJson(location)},
    };
}

std::optional<CalendarEvent> CalendarEvent::deAgenda(const QJsonObject &o, const QDateTime &ahora)
{
    const auto inicio = milisegundos(o.value("startMs"_L1));
    if (!inicio)
        return std::nullopt;
    CalendarEvent e;
    // A numeric id is printed with 17 significant digits, enough to keep any two different doubles
    // apart. Without an id, one is made from the current time: 1700000000000 ms gives
    // "1700000000000000".
    const QJsonValue id = o.value("id"_L1);
    if (id.isString())
        e.id = id.toString();
    else if (id.isDouble())
        e.id = QString::number(id.toDouble(), 'g', 17);
    else
        e.id = QString::number(ahora.toMSecsSinceEpoch() * 1000);
    const QJsonValue titulo = o.value("title"_L1);
    e.title = titulo.isString() ? titulo.toString() : u"Evento"_s;
    e.start = QDateTime::fromMSecsSinceEpoch(*inicio);
    const auto fin = milisegundos(o.value("endMs"_L1));
    // An end equal to or before the start is left absent, so finEfectivo supplies one.
    if (fin && *fin > *inicio)
        e.end = QDateTime::fromMSecsSinceEpoch(*fin);
    e.allDay = o.value("allDay"_L1) == QJsonValue(true);
    const QString prov = o.value("prov"_L1).toString();
    // Any other provider, a missing one included, counts as Google.
    e.source = prov == u"ms"_s ? CalSource::outlook : prov == u"moxel"_s ? CalSource::local : CalSource::google;
    return e;
}

QDateTime CalendarEvent::finEfectivo() const
{
    // Checked again because fromJson accepts an end before the start: from 10:00 to 09:00 is
    // treated as ending at 10:30.
    if (end && *end > start)
        return *end;
    return start.addSecs(30 * 60);
}
