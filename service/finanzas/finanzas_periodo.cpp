/*
 * Turns a kind of period and an offset into a range of dates that excludes its last bound, and
 * gives that range a name. Everything is computed from the `hoy` or `ahora` passed in; no clock is
 * read here. periodo() builds the ranges, anterior() steps back through it, and mismaAltura() and
 * etiqueta() branch on the `p` it stored.
 */
#include "finanzas_periodo.h"

#include <algorithm>

namespace fin_periodo {

namespace {

QString t(const char *s) { return QString::fromUtf8(s); }

// dayOfWeek() runs from 1 for Monday to 7 for Sunday, so a Wednesday goes back 2 days and a Sunday
// 6.
QDate lunesDe(const QDate &d) { return d.addDays(1 - d.dayOfWeek()); }

} // namespace

bool tipoValido(const QString &p)
{
    return p == QLatin1String("dia") || p == QLatin1String("semana") || p == QLatin1String("mes")
        || p == QLatin1String("anio");
}

Periodo periodo(const QString &p, int off, const QDate &hoy)
{
    Periodo r{p, off, {}, {}, off == 0};
    if (p == QLatin1String("dia")) {
        r.desde = hoy.addDays(off);
        r.hasta = r.desde.addDays(1);
    } else if (p == QLatin1String("semana")) {
        r.desde = lunesDe(hoy).addDays(7LL * off);
        r.hasta = r.desde.addDays(7);
    } else if (p == QLatin1String("anio")) {
        r.desde = QDate(hoy.year() + off, 1, 1);
        r.hasta = r.desde.addYears(1);
    } else {
        // Any other text counts as a month; storing "mes" keeps the result's `p` to the four known
        // kinds.
        r.p = QStringLiteral("mes");
        // Shifting from the 1st keeps addMonths() from clamping the day: 31 March with off -1
        // gives 1 February.
        r.desde = QDate(hoy.year(), hoy.month(), 1).addMonths(off);
        r.hasta = r.desde.addMonths(1);
    }
    return r;
}

Periodo anterior(const Periodo &actual, const QDate &hoy)
{
    // Counted again from `hoy`, which must be the date `actual` was built with, or the two may not
    // be adjacent.
    Periodo r = periodo(actual.p, actual.off - 1, hoy);
    r.enCurso = false;
    return r;
}

QDateTime mismaAltura(const Periodo &previo, const QDateTime &ahora)
{
    const QDate hoy = ahora.date();
    QDate dia;
    if (previo.p == QLatin1String("dia")) {
        dia = previo.desde;
    } else if (previo.p == QLatin1String("semana")) {
        dia = previo.desde.addDays(hoy.dayOfWeek() - 1);
    } else if (previo.p == QLatin1String("anio")) {
        const int y = previo.desde.year();
        // 29 February 2028 against 2027 gives min(29, 28), the 28th; without the clamp the date
        // would be invalid.
        dia = QDate(y, hoy.month(), std::min(hoy.day(), QDate(y, hoy.month(), 1).daysInMonth()));
    } else {
        dia = QDate(previo.desde.year(), previo.desde.month(), std::min(hoy.day(), previo.desde.daysInMonth()));
    }
    return QDateTime(dia, ahora.time(), ahora.timeZone());
}

QString mesCorto(int mes)
{
    static const char *const kMeses[] = {"ene", "feb", "mar", "abr", "may", "jun",
                                         "jul", "ago", "sep", "oct", "nov", "dic"};
    // Values out of range are pulled to the nearest end: 0 gives "ene" and 13 gives "dic".
    return t(kMeses[std::clamp(mes, 1, 12) - 1]);
}

QString mesLargo(int mes)
{
    static const char *const kMeses[] = {"enero", "febrero", "marzo",      "abril",   "mayo",      "junio",
                                         "julio", "agosto",  "septiembre", "octubre", "noviembre", "diciembre"};
    return t(kMeses[std::clamp(mes, 1, 12) - 1]);
}

QString diaCorto(int diaSemana)
{
    static const char *const kDias[] = {"lun", "mar", "mié", "jue", "vie", "sáb", "dom"};
    return t(kDias[std::clamp(diaSemana, 1, 7) - 1]);
}

QString etiqueta(const Periodo &periodo)
{
    const QDate &d = periodo.desde;
    const auto mayuscula = [](QString s) { return s.left(1).toUpper() + s.mid(1); };
    if (periodo.p == QLatin1String("dia")) {
        if (periodo.off == 0)
            return t("Hoy");
        if (periodo.off == -1)
            return t("Ayer");
        static const char *const kDias[] = {"lunes", "martes", "miércoles", "jueves", "viernes", "sábado", "domingo"};
        return mayuscula(t(kDias[d.dayOfWeek() - 1]) + QStringLiteral(" %1 de ").arg(d.day()) + mesLargo(d.month())
                         + QStringLiteral(" de %1").arg(d.year()));
    }
    if (periodo.p == QLatin1String("semana")) {
        if (periodo.off == 0)
            return t("Esta semana");
        if (periodo.off == -1)
            return t("La semana pasada");
        // `hasta` is exclusive, so the last day shown is one earlier. The year is that of the
        // Sunday: the week from 28 December 2026 reads "28 dic – 3 ene 2027".
        const QDate fin = periodo.hasta.addDays(-1);
        return QStringLiteral("%1 %2 – %3 %4 %5")
            .arg(d.day())
            .arg(mesCorto(d.month()))
            .arg(fin.day())
            .arg(mesCorto(fin.month()))
            .arg(fin.year());
    }
    if (periodo.p == QLatin1String("anio"))
        return QString::number(d.year());
    return mayuscula(mesLargo(d.month())) + QStringLiteral(" %1").arg(d.year());
}

qint64 inicio(const QDate &dia, const QTimeZone &zona) { return QDateTime(dia, QTime(0, 0), zona).toSecsSinceEpoch(); }

} // namespace fin_periodo
