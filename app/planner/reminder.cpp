/*
 * Turns the service's JSON into `Reminder` values and holds the fixed category table. `fromJson`
 * passes text, numbers and the id through small converters that answer a default when the JSON
 * type is wrong, so one malformed member does not reject the whole reminder. The time accessors
 * convert the stored seconds through `fechas` in the zone the caller gives. The category lookups
 * work on the one static list that `todas` builds on first use.
 */
#include "planner/reminder.h"

using namespace Qt::Literals::StringLiterals;

namespace {

QString textoDe(const QJsonValue &v, const QString &defecto = {}) { return v.isString() ? v.toString() : defecto; }

// A number that `fechas::segundos` turns down becomes 0, just like a missing member; for `next_s`
// that 0 makes `proximoSegundos` fall back to `at_s`.
qint64 segundosDe(const QJsonValue &v) { return v.isDouble() ? fechas::segundos(v.toDouble()).value_or(0) : 0; }

// Ids may arrive as numbers: their text form keeps every digit.
QString idDe(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    // 17 significant digits tell any two doubles apart, so different numeric ids do not merge; 42
    // still gives "42".
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 17);
    if (v.isBool())
        return v.toBool() ? u"true"_s : u"false"_s;
    return {};
}

} // namespace

Reminder Reminder::fromJson(const QJsonObject &o)
{
    Reminder r;
    r.id = idDe(o.value("id"_L1));
    r.tipo = textoDe(o.value("tipo"_L1), r.tipo);
    r.titulo = textoDe(o.value("titulo"_L1));
    r.at_s = segundosDe(o.value("at_s"_L1));
    r.recurrencia = textoDe(o.value("recurrencia"_L1));
    r.dias = textoDe(o.value("dias"_L1));
    r.leads = textoDe(o.value("leads"_L1));
    const QString cat = textoDe(o.value("cat"_L1));
    // An empty text counts as missing here, while an empty `tipo` is kept as it came.
    r.cat = cat.isEmpty() ? u"general"_s : cat;
    r.horas = textoDe(o.value("horas"_L1));
    // Only a JSON true sets this; 1 or "true" leave it false. `enabled` works the other way round:
    // only a JSON false turns it off.
    r.dia_completo = o.value("dia_completo"_L1) == QJsonValue(true);
    r.enabled = o.value("enabled"_L1) != QJsonValue(false);
    r.next_s = segundosDe(o.value("next_s"_L1));
    return r;
}

QDateTime Reminder::at(const QTimeZone &zona) const { return fechas::local(at_s, zona); }

QDateTime Reminder::proximo(const QTimeZone &zona) const { return fechas::local(proximoSegundos(), zona); }

QList<int> Reminder::listaHoras(const QTimeZone &zona) const
{
    QList<int> r = fechas::listaHoras(horas);
    if (r.isEmpty()) {
        const QTime t = at(zona).time();
        // Minutes since midnight: 07:30 gives 7 * 60 + 30 = 450.
        r << t.hour() * 60 + t.minute();
    }
    return r;
}

const QList<RemCat> &RemCat::todas()
{
    // Built once and kept until the program ends, so the references `de` hands out stay valid.
    // "general" must stay last, because `de` falls back to the last entry.
    static const QList<RemCat> lista{
        {u"despertar"_s, u"Despertar"_s, u"alarm"_s, 0xFFF5A623, false},
        {u"medicina"_s, u"Medicina"_s, u"medication"_s, 0xFF4FC3F7, false},
        {u"comida"_s, u"Comida"_s, u"restaurant"_s, 0xFF3DB87A, false},
        {u"ejercicio"_s, u"Ejercicio"_s, u"fitness_center"_s, 0xFF9B7FE8, false},
        {u"mascota"_s, u"Mascota"_s, u"pets"_s, 0xFFE58A5B, false},
        {u"casa"_s, u"Casa"_s, u"home"_s, 0xFF7FB3E8, false},
        {u"trabajo"_s, u"Trabajo"_s, u"work"_s, 0xFFC6A15B, false},
        {u"reunion"_s, u"Reunión"_s, u"groups"_s, 0xFF5FC9C4, false},
        {u"cita_medica"_s, u"Cita médica"_s, u"local_hospital"_s, 0xFFE8707A, false},
        {u"clase"_s, u"Clase"_s, u"school"_s, 0xFF6E8FF0, false},
        {u"examen"_s, u"Examen"_s, u"quiz"_s, 0xFFD98CE8, true},
        {u"presentacion"_s, u"Presentación"_s, u"slideshow"_s, 0xFFF08A3C, true},
        {u"cumpleanos"_s, u"Cumpleaños"_s, u"cake"_s, 0xFFF08FC0, true},
        {u"general"_s, u"General"_s, u"push_pin"_s, 0xFFC6A15B, false},
    };
    return lista;
}

const RemCat &RemCat::de(const QString &clave)
{
    const auto &lista = todas();
    for (const RemCat &c : lista) {
        if (c.clave == clave)
            return c;
    }
    return lista.last();
}

QList<RemCat> RemCat::para(bool esRutina)
{
    QList<RemCat> r;
    for (const RemCat &c : todas()) {
        // A routine gets 11 of the 14 categories; the three flagged ones are left out.
        if (!esRutina || !c.soloUnaVez)
            r << c;
    }
    return r;
}
