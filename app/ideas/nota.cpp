/*
 * Reads ideas from the service's JSON and groups them under day headings. leerLista builds each
 * Nota through fromJson, and _porDia later derives the headings from createdS. Days and hours are
 * in the PC's local time, so the same idea can fall on another day in another zone.
 */
#include "ideas/nota.h"

#include "utils/json_valor.h"

#include <QDateTime>
#include <QJsonArray>

#include <array>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

QDate fechaDe(qint64 segundos) { return QDateTime::fromSecsSinceEpoch(segundos).date(); }

// A JSON number of seconds, fraction dropped; anything else (or out of range) is 0.
qint64 segundos(const QJsonValue &v)
{
    if (!v.isDouble() || !std::isfinite(v.toDouble()))
        return 0;
    const double n = std::trunc(v.toDouble());
    // Beyond this QDateTime has no date to show; treat it as unreadable.
    constexpr double kLimite = 253402300799.0; // 9999-12-31
    // The range is checked before the cast, because converting a double that does not fit in
    // qint64 is undefined.
    return std::abs(n) > kLimite ? 0 : static_cast<qint64>(n);
}

} // namespace

Nota Nota::fromJson(const QJsonObject &o)
{
    Nota n;
    // QJsonValue::toString would give an empty text for a numeric id, so the id has its own
    // conversion.
    n.id = json_valor::texto(o.value(u"id"_s));
    n.texto = o.value(u"texto"_s).toString();
    n.tema = o.value(u"tema"_s).toString();
    // The default covers a missing or non-text value; an explicit empty text stays empty and does
    // not count as voice.
    n.fuente = o.value(u"fuente"_s).toString(u"voz"_s);
    n.createdS = segundos(o.value(u"created_s"_s));
    return n;
}

namespace notas {

QString _dia(const QDate &fecha, const QDate &hoy)
{
    static const std::array<QString, 12> meses{u"enero"_s,      u"febrero"_s, u"marzo"_s,     u"abril"_s,
                                               u"mayo"_s,       u"junio"_s,   u"julio"_s,     u"agosto"_s,
                                               u"septiembre"_s, u"octubre"_s, u"noviembre"_s, u"diciembre"_s};
    // Positive for the past: 4 March seen from 5 March gives 1. A future day is negative and gets
    // day and month.
    const qint64 dias = fecha.daysTo(hoy);
    if (dias == 0)
        return u"Hoy"_s;
    if (dias == 1)
        return u"Ayer"_s;
    if (!fecha.isValid())
        return {};
    // Months count from 1 and the array from 0, so March is entry 2.
    return QString::number(fecha.day()) + u" de "_s + meses.at(fecha.month() - 1);
}

QList<GrupoNotas> _porDia(const QList<Nota> &lista, const QDate &hoy)
{
    QList<GrupoNotas> grupos;
    for (const Nota &n : lista) {
        const QString dia = _dia(fechaDe(n.createdS), hoy);
        // Headings are compared with the last group only, so the order Hoy, Ayer, Hoy gives three
        // groups.
        if (grupos.isEmpty() || grupos.last().dia != dia)
            grupos.append(GrupoNotas{dia, {}});
        grupos.last().notas.append(n);
    }
    return grupos;
}

QString hora(const Nota &nota) { return QDateTime::fromSecsSinceEpoch(nota.createdS).toString(u"HH:mm"_s); }

QList<Nota> leerLista(const QJsonObject &respuesta)
{
    QList<Nota> r;
    const QJsonArray lista = respuesta.value(u"notas"_s).toArray();
    for (const QJsonValue &v : lista) {
        // Entries that are not objects are skipped; the rest keep their order.
        if (v.isObject())
            r.append(Nota::fromJson(v.toObject()));
    }
    return r;
}

} // namespace notas
