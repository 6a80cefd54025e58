/*
 * Converts between epoch seconds and wall-clock days and times in a given zone, and builds on that
 * the planner's titles, day lists and routine schedule. segundosEn is the core of it: inicioDelDia
 * and siguiente go through it, so clock changes are handled in one place. listaDias and listaHoras
 * parse the comma-separated text of a reminder into the sorted numbers a Rutina holds, and
 * siguiente walks the days ahead to find its next firing. The functions keep no state between
 * calls.
 */
#include "planner/fechas.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace fechas {

namespace {

const QList<QString> kDias{u"lun"_s, u"mar"_s, u"mié"_s, u"jue"_s, u"vie"_s, u"sáb"_s, u"dom"_s};
const QList<QString> kMesesCortos{u"ene"_s, u"feb"_s, u"mar"_s, u"abr"_s, u"may"_s, u"jun"_s,
                                  u"jul"_s, u"ago"_s, u"sep"_s, u"oct"_s, u"nov"_s, u"dic"_s};
const QList<QString> kMesesLargos{u"Enero"_s,      u"Febrero"_s, u"Marzo"_s,     u"Abril"_s,
                                  u"Mayo"_s,       u"Junio"_s,   u"Julio"_s,     u"Agosto"_s,
                                  u"Septiembre"_s, u"Octubre"_s, u"Noviembre"_s, u"Diciembre"_s};

// Seconds to add to UTC to get local time at the instant `s`; positive east of Greenwich.
int offsetEn(const QTimeZone &zona, qint64 s)
{
    return zona.offsetFromUtc(QDateTime::fromSecsSinceEpoch(s, QTimeZone::utc()));
}

// None for empty or non-numeric text, so callers can tell a bad piece from a real 0.
std::optional<int> entero(const QString &pieza)
{
    bool ok = false;
    const int n = pieza.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace

QTimeZone zonaDelSistema() { return QTimeZone::systemTimeZone(); }

std::optional<qint64> segundos(double n)
{
    if (!std::isfinite(n))
        return std::nullopt;
    // Clamped while still a double, since converting one outside the range of qint64 is undefined.
    // Truncation goes towards zero: -1.9 becomes -1.
    return static_cast<qint64>(std::clamp<double>(std::trunc(n), -double(kSegundosMax), double(kSegundosMax)));
}

QDateTime local(qint64 s, const QTimeZone &zona)
{
    return QDateTime::fromSecsSinceEpoch(std::clamp(s, -kSegundosMax, kSegundosMax), zona);
}

QDate diaDe(qint64 s, const QTimeZone &zona) { return local(s, zona).date(); }

qint64 segundosEn(QDate dia, QTime hora, const QTimeZone &zona)
{
    // Read the wall time as if it were UTC, then try the offsets in force a day either
    // side: no zone changes its clocks twice within two days.
    const qint64 comoUtc = QDateTime(dia, hora, QTimeZone::utc()).toSecsSinceEpoch();
    const int antes = offsetEn(zona, comoUtc - 86400);
    const int despues = offsetEn(zona, comoUtc + 86400);
    std::optional<qint64> mejor;
    // An offset counts only if it is really in force at the instant it produces. When clocks go
    // back from +2 h to +1 h, a repeated 02:30 passes with both, as 00:30 and 01:30 UTC, and the
    // smaller is kept.
    for (const int o : {antes, despues}) {
        const qint64 c = comoUtc - o;
        if (offsetEn(zona, c) == o && (!mejor || c < *mejor))
            mejor = c;
    }
    // Neither offset fits a skipped time. Going from +1 h to +2 h, 02:30 minus the earlier offset
    // is 01:30 UTC, which the clocks show as 03:30.
    return mejor.value_or(comoUtc - antes);
}

qint64 inicioDelDia(QDate dia, const QTimeZone &zona)
{
    const qint64 s = segundosEn(dia, QTime(0, 0), zona);
    // A skipped midnight lands after the gap, which is still this day.
    return s;
}

// Qt numbers Monday 1 to Sunday 7, so the remainder changes only Sunday, to 0.
int diaSemana0(QDate dia) { return dia.dayOfWeek() % 7; }

QDate lunes(QDate dia) { return dia.addDays(1 - dia.dayOfWeek()); }

// value() returns an empty string for an index out of range, so an invalid date or month gives an
// empty name rather than a failed access.
QString diaCorto(QDate dia) { return kDias.value(dia.dayOfWeek() - 1); }
const QList<QString> &diasCortos() { return kDias; }
QString mesCorto(int mes) { return kMesesCortos.value(mes - 1); }
QString mesLargo(int mes) { return kMesesLargos.value(mes - 1); }

QString cap(const QString &texto)
{
    if (texto.isEmpty())
        return texto;
    return texto.left(1).toUpper() + texto.mid(1);
}

QString fechaCorta(QDate dia)
{
    return cap(diaCorto(dia)) + u", "_s + QString::number(dia.day()) + u" de "_s + mesCorto(dia.month());
}

QString reloj(QTime hora)
{
    return u"%1:%2"_s.arg(hora.hour(), 2, 10, QLatin1Char('0')).arg(hora.minute(), 2, 10, QLatin1Char('0'));
}

QString titulo(Vista vista, QDate dia)
{
    switch (vista) {
    case Vista::Dia: return fechaCorta(dia);
    case Vista::Semana: {
        const QDate a = lunes(dia);
        const QDate b = a.addDays(6);
        // The month is written once when the week lies within it, and on both sides when the week
        // crosses into the next.
        if (a.month() == b.month())
            return u"%1 – %2 de %3"_s.arg(a.day()).arg(b.day()).arg(mesCorto(a.month()));
        return u"%1 %2 – %3 %4"_s.arg(a.day()).arg(mesCorto(a.month())).arg(b.day()).arg(mesCorto(b.month()));
    }
    case Vista::Mes: return mesLargo(dia.month()) + u' ' + QString::number(dia.year());
    }
    return {};
}

QList<QDate> diasVisibles(Vista vista, QDate dia)
{
    QList<QDate> r;
    if (vista == Vista::Dia)
        return {dia};
    if (vista == Vista::Semana) {
        const QDate a = lunes(dia);
        for (int i = 0; i < 7; ++i)
            r << a.addDays(i);
        return r;
    }
    // Only the month's own days, unlike cuadriculaMes, which pads with the neighbouring months.
    const QDate primero(dia.year(), dia.month(), 1);
    for (int i = 0; i < primero.daysInMonth(); ++i)
        r << primero.addDays(i);
    return r;
}

QDate mover(Vista vista, bool agenda, QDate dia, int delta)
{
    if (agenda || vista == Vista::Dia)
        return dia.addDays(delta);
    if (vista == Vista::Semana)
        return dia.addDays(7 * delta);
    // A month step lands on the 1st, whatever day was selected: from 31 January, +1 gives 1
    // February.
    return QDate(dia.year(), dia.month(), 1).addMonths(delta);
}

QList<QDate> cuadriculaMes(QDate delMes)
{
    const QDate inicio = lunes(QDate(delMes.year(), delMes.month(), 1));
    QList<QDate> r;
    // Six weeks are enough for any month: at most 6 days precede the 1st, and 6 + 31 = 37.
    r.reserve(42);
    for (int i = 0; i < 42; ++i)
        r << inicio.addDays(i);
    return r;
}

QList<int> listaDias(const QString &dias)
{
    QList<int> r;
    if (dias.isEmpty())
        return r;
    for (const QString &pieza : dias.split(u',')) {
        // A piece that does not parse becomes -1 and fails the range test with the other bad
        // values: "3,x,9,1" gives {1, 3}.
        const int n = entero(pieza).value_or(-1);
        if (n >= 0 && n <= 6)
            r << n;
    }
    std::sort(r.begin(), r.end());
    return r;
}

QList<int> listaHoras(const QString &horas)
{
    QList<int> r;
    // A bad piece is skipped without losing the rest, and leading zeros are optional:
    // "20:00,8:5,25:00" gives {485, 1200}. Repeated times are kept.
    for (const QString &bruta : horas.split(u',')) {
        const QString pieza = bruta.trimmed();
        if (pieza.isEmpty())
            continue;
        const QStringList hm = pieza.split(u':');
        if (hm.size() != 2)
            continue;
        const auto h = entero(hm[0]);
        const auto m = entero(hm[1]);
        if (!h || !m || *h < 0 || *h > 23 || *m < 0 || *m > 59)
            continue;
        r << *h * 60 + *m;
    }
    std::sort(r.begin(), r.end());
    return r;
}

// Without a recurrence no day matches, so siguiente finds nothing for such a routine even if it
// has times.
bool Rutina::tocaEl(QDate dia) const
{
    if (recurrencia.isEmpty())
        return false;
    if (recurrencia == u"semanal"_s)
        return dias.contains(diaSemana0(dia));
    return true;
}

std::optional<qint64> siguiente(const Rutina &rutina, qint64 desde, const QTimeZone &zona)
{
    const QDate hoy = diaDe(desde, zona);
    // Today alone is not enough, nor are six more days: a Monday 07:00 routine asked about at
    // exactly 07:00 on Monday next fires at i = 7.
    for (int i = 0; i <= 8; ++i) {
        const QDate dia = hoy.addDays(i);
        if (!rutina.tocaEl(dia))
            continue;
        // The first time after `desde` is returned at once, so the times must already be in
        // ascending order, as listaHoras leaves them.
        for (const int minuto : rutina.horas) {
            const qint64 s = segundosEn(dia, QTime(minuto / 60, minuto % 60), zona);
            if (s > desde)
                return s;
        }
    }
    return std::nullopt;
}

} // namespace fechas
