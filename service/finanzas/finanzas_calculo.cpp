/*
 * Turns a list of movements held in memory into the figures and JSON the finance endpoints answer
 * with. Each calculation converts its calendar dates into epoch seconds in the zone that `ahora`
 * carries, then walks the list once, adding a movement to each half-open range (start included,
 * end excluded) that it falls in. Nothing is kept between calls and nothing is loaded here, so a
 * range the caller did not supply movements for simply adds up to zero. Money is added through the
 * saturating `sumar`, and projections go through `proporcion`.
 */
#include "finanzas_calculo.h"

#include <QHash>
#include <QVector>

#include <algorithm>
#include <limits>

using namespace fin_periodo;

namespace {

QString t(const char *s) { return QString::fromUtf8(s); }

struct Cat
{
    qint64 monto = 0;
    qint64 n = 0;
};

// Category totals, largest first (then by name, so equal amounts keep one order).
QJsonArray categorias(const QHash<QString, Cat> &cats)
{
    QList<std::pair<QString, Cat>> lista;
    for (auto it = cats.begin(); it != cats.end(); ++it)
        lista.append({it.key(), it.value()});
    std::sort(lista.begin(), lista.end(), [](const auto &a, const auto &b) {
        return a.second.monto != b.second.monto ? a.second.monto > b.second.monto : a.first < b.first;
    });
    QJsonArray r;
    for (const auto &[nombre, c] : lista)
        r.append(QJsonObject{{t("categoria"), nombre}, {t("monto"), c.monto}, {t("n"), c.n}});
    return r;
}

// The lookup creates a zeroed entry the first time a category appears. The caller picks the hash,
// which keeps a name used for both expenses and income in two separate totals.
void anotar(QHash<QString, Cat> &cats, const MovFin &m)
{
    Cat &c = cats[m.categoria];
    c.monto = fin_calculo::sumar(c.monto, m.monto);
    ++c.n;
}

// The first second of each day (or month) from `desde` to `hasta`, boundaries included,
// so a movement finds its point by binary search instead of a time-zone conversion.
QVector<qint64> limites(const Periodo &p, const QTimeZone &zona)
{
    QVector<qint64> r;
    const bool porMes = p.p == QLatin1String("anio");
    for (QDate d = p.desde; d < p.hasta; d = porMes ? d.addMonths(1) : d.addDays(1))
        r.append(inicio(d, zona));
    // The closing boundary makes the list one longer than the points: a 7-day week gives 8
    // entries, and point i runs from entry i to just before entry i + 1. Each date is converted on
    // its own because a day with a clock change does not last 86,400 seconds.
    r.append(inicio(p.hasta, zona));
    return r;
}

QString etiquetaPunto(const Periodo &p, const QDate &d)
{
    if (p.p == QLatin1String("anio"))
        return mesCorto(d.month());
    if (p.p == QLatin1String("semana"))
        return diaCorto(d.dayOfWeek()) + QLatin1Char(' ') + QString::number(d.day());
    return QString::number(d.day());
}

// What `periodo` gathers in its single pass. `mayor` points into the caller's list, so it holds
// only while that list is alive and unmodified; it stays null when the period has no expense.
struct Acumulado
{
    TotalesFin totales, anterior, aLaFecha;
    QHash<QString, Cat> catsGasto, catsIngreso;
    QVector<TotalesFin> puntos;
    QJsonArray movs;
    const MovFin *mayor = nullptr;
};

} // namespace

// The id travels as text because a JSON number above 2^53 loses digits in readers that keep
// numbers as doubles.
QJsonObject MovFin::json() const
{
    return {{t("id"), QString::number(id)},  {t("tipo"), tipo}, {t("monto"), monto},  {t("categoria"), categoria},
            {t("descripcion"), descripcion}, {t("ts"), ts},     {t("fuente"), fuente}};
}

// Whatever is not "gasto" counts as income; `n` counts both sides.
void TotalesFin::sumar(const MovFin &m)
{
    if (m.esGasto())
        gastos = fin_calculo::sumar(gastos, m.monto);
    else
        ingresos = fin_calculo::sumar(ingresos, m.monto);
    ++n;
}

QJsonObject TotalesFin::json() const { return {{t("gastos"), gastos}, {t("ingresos"), ingresos}, {t("n"), n}}; }

namespace fin_calculo {

// Tests before adding, since signed overflow is undefined. With a = max - 5 and b = 10, a exceeds
// max - b and the result is max. Only the upper end is guarded; a zero or negative b is added as
// is.
qint64 sumar(qint64 a, qint64 b)
{
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    return b > 0 && a > kMax - b ? kMax : a + b;
}

// Splits a into whole multiples of c and a remainder, so the full a × b is never formed. For 100 ×
// 30 ÷ 7: entero is 14 and resto 2, giving 14 × 30 + 60 / 7 = 420 + 8 = 428. c must not be zero.
qint64 proporcion(qint64 a, qint64 b, qint64 c)
{
    const qint64 entero = a / c;
    const qint64 resto = a % c;
    constexpr qint64 kMax = std::numeric_limits<qint64>::max();
    if (b != 0 && entero > kMax / b)
        return kMax;
    return sumar(entero * b, resto * b / c);
}

QJsonObject periodo(const QList<MovFin> &movs, const Periodo &per, const QDateTime &ahora, qint64 presupuesto)
{
    const QTimeZone zona = ahora.timeZone();
    const QDate hoy = ahora.date();
    const Periodo prev = anterior(per, hoy);
    const qint64 t0 = inicio(per.desde, zona), t1 = inicio(per.hasta, zona);
    const qint64 p0 = inicio(prev.desde, zona), p1 = inicio(prev.hasta, zona);
    // The last second, inclusive, that counts towards the comparison "to date". A running period
    // is compared with the previous one up to the same point; for a finished one the cut is the
    // previous period's final second.
    const qint64 corte = per.enCurso ? mismaAltura(prev, ahora).toSecsSinceEpoch() : p1 - 1;
    const bool conSerie = per.p != QLatin1String("dia");
    const QVector<qint64> bordes = conSerie ? limites(per, zona) : QVector<qint64>{};

    Acumulado a;
    // One point per gap between boundaries. A single day has no series, so its empty boundary list
    // must not reach the subtraction.
    a.puntos.resize(conSerie ? bordes.size() - 1 : 0);
    for (const MovFin &m : movs) {
        // The previous period has to be handled first, because the `continue` below drops whatever
        // lies outside the current one.
        if (m.ts >= p0 && m.ts < p1) {
            a.anterior.sumar(m);
            if (m.ts <= corte)
                a.aLaFecha.sumar(m);
        }
        if (m.ts < t0 || m.ts >= t1)
            continue;
        a.totales.sumar(m);
        anotar(m.esGasto() ? a.catsGasto : a.catsIngreso, m);
        if (conSerie) {
            // Finds the first boundary after the movement and steps back one. With boundaries 0,
            // 100 and 200, a ts of 100 finds index 2 and lands in point 1. The range check above
            // keeps the index within `puntos`.
            const auto i = std::upper_bound(bordes.begin(), bordes.end(), m.ts) - bordes.begin() - 1;
            a.puntos[i].sumar(m);
        }
        // The strict comparison keeps the first of several equal expenses, which is the latest one
        // in a newest-first list.
        if (m.esGasto() && (!a.mayor || m.monto > a.mayor->monto))
            a.mayor = &m;
        a.movs.append(m.json());
    }

    QJsonArray serie;
    QDate d = per.desde;
    // `d` must advance by the same step as in `limites`, or labels drift from their totals. A
    // point is future only if it starts after today, so the current month of a year is not.
    for (const TotalesFin &p : std::as_const(a.puntos)) {
        serie.append(QJsonObject{{t("etiqueta"), etiquetaPunto(per, d)},
                                 {t("gastos"), p.gastos},
                                 {t("ingresos"), p.ingresos},
                                 {t("futuro"), d > hoy}});
        d = per.p == QLatin1String("anio") ? d.addMonths(1) : d.addDays(1);
    }
    // Today counts as a full day. With 500,000 spent in the first 10 days of a 30-day month, the
    // daily average is 50,000 and the projection 1,500,000.
    const qint64 dias = per.enCurso ? per.desde.daysTo(hoy) + 1 : per.largo();
    return {{t("p"), per.p},
            {t("off"), per.off},
            {t("etiqueta"), etiqueta(per)},
            {t("en_curso"), per.enCurso},
            {t("totales"), a.totales.json()},
            {t("anterior"), a.anterior.json()},
            {t("anterior_a_la_fecha"), per.enCurso ? a.aLaFecha.json() : a.anterior.json()},
            {t("cats_gasto"), categorias(a.catsGasto)},
            {t("cats_ingreso"), categorias(a.catsIngreso)},
            {t("serie"), serie},
            {t("promedio_dia"), a.totales.gastos / std::max<qint64>(1, dias)},
            {t("dias"), dias},
            {t("presupuesto"), presupuesto},
            {t("proyeccion"),
             per.enCurso ? proporcion(a.totales.gastos, per.largo(), std::max<qint64>(1, dias)) : a.totales.gastos},
            {t("mayor"), a.mayor ? QJsonValue(a.mayor->json()) : QJsonValue()},
            {t("movs"), a.movs}};
}

QJsonArray historico(const QList<MovFin> &movs, int meses, const QDateTime &ahora)
{
    const QTimeZone zona = ahora.timeZone();
    // Stepping from day 1 avoids the clamping of `addMonths`, which turns March 31 minus one month
    // into the end of February.
    const QDate primero(ahora.date().year(), ahora.date().month(), 1);
    // Oldest month first, so the boundaries ascend.
    QVector<qint64> bordes;
    // Ending at -1 adds the start of next month as the closing boundary: 3 months asked for in May
    // give March 1, April 1, May 1 and June 1.
    for (int i = meses - 1; i >= -1; --i)
        bordes.append(inicio(primero.addMonths(-i), zona));
    QVector<TotalesFin> totales(meses);
    for (const MovFin &m : movs) {
        if (m.ts < bordes.first() || m.ts >= bordes.last())
            continue;
        totales[std::upper_bound(bordes.begin(), bordes.end(), m.ts) - bordes.begin() - 1].sumar(m);
    }
    QJsonArray r;
    for (int off = 0; off > -meses; --off) {
        const QDate mes = primero.addMonths(off);
        // Totals ascend while the reply descends: with 3 months, off 0 reads index 2 and off -2
        // reads index 0.
        QJsonObject o = totales.at(meses - 1 + off).json();
        o.insert(t("off"), off);
        o.insert(t("etiqueta"), mesCorto(mes.month()) + QLatin1Char(' ') + QString::number(mes.year()));
        r.append(o);
    }
    return r;
}

QJsonObject resumen(const QList<MovFin> &movs, const QDateTime &ahora, qint64 presupuesto)
{
    const QTimeZone zona = ahora.timeZone();
    const QDate hoy = ahora.date();
    const auto entre = [&](const Periodo &p) { return std::pair(inicio(p.desde, zona), inicio(p.hasta, zona)); };
    const auto [h0, h1] = entre(fin_periodo::periodo(QStringLiteral("dia"), 0, hoy));
    const auto [a0, a1] = entre(fin_periodo::periodo(QStringLiteral("dia"), -1, hoy));
    const auto [s0, s1] = entre(fin_periodo::periodo(QStringLiteral("semana"), 0, hoy));
    const Periodo mes = fin_periodo::periodo(QStringLiteral("mes"), 0, hoy);
    const auto [m0, m1] = entre(mes);
    const auto [q0, q1] = entre(fin_periodo::periodo(QStringLiteral("mes"), -1, hoy));
    TotalesFin tHoy, tAyer, tSemana, tMes, tPrevio;
    QHash<QString, Cat> catsMes, catsAyer;
    QJsonArray ayerItems;
    // The ranges overlap, so each is tested independently: a movement of today also counts in the
    // week and the month, and on the 1st, yesterday belongs to the previous month.
    for (const MovFin &m : movs) {
        const auto dentro = [&](qint64 a, qint64 b) { return m.ts >= a && m.ts < b; };
        if (dentro(h0, h1))
            tHoy.sumar(m);
        if (dentro(a0, a1)) {
            tAyer.sumar(m);
            ayerItems.append(m.json());
            if (m.esGasto())
                anotar(catsAyer, m);
        }
        if (dentro(s0, s1))
            tSemana.sumar(m);
        if (dentro(m0, m1)) {
            tMes.sumar(m);
            if (m.esGasto())
                anotar(catsMes, m);
        }
        if (dentro(q0, q1))
            tPrevio.sumar(m);
    }
    // The projection divides by the day of the month, which is at least 1: 300,000 spent by the
    // 10th of a 30-day month projects to 900,000.
    return {{t("hoy"), tHoy.json()},
            {t("ayer"), tAyer.json()},
            {t("semana"), tSemana.json()},
            {t("mes"), tMes.json()},
            {t("mes_anterior"), tPrevio.json()},
            {t("cats_mes"), categorias(catsMes)},
            {t("cats_ayer"), categorias(catsAyer)},
            {t("ayer_items"), ayerItems},
            {t("presupuesto"), presupuesto},
            {t("dias_del_mes"), mes.largo()},
            {t("dia_actual"), hoy.day()},
            {t("proyeccion_mes"), proporcion(tMes.gastos, mes.largo(), hoy.day())}};
}

// Counts from the 1st to the end of today, so an expense dated later this month is left out,
// whereas `resumen` takes in the whole month range.
Gastado gastado(const QList<MovFin> &movs, const QDateTime &ahora)
{
    const QTimeZone zona = ahora.timeZone();
    const QDate hoy = ahora.date();
    const qint64 m0 = inicio(QDate(hoy.year(), hoy.month(), 1), zona), h0 = inicio(hoy, zona),
                 fin = inicio(hoy.addDays(1), zona);
    Gastado g;
    QHash<QString, qint64> porCat;
    for (const MovFin &m : movs) {
        if (!m.esGasto() || m.ts < m0 || m.ts >= fin)
            continue;
        g.mes = sumar(g.mes, m.monto);
        porCat[m.categoria] = sumar(porCat.value(m.categoria), m.monto);
        // Tomorrow and beyond were already filtered out, so the start of today is the only bound
        // left to test.
        if (m.ts >= h0)
            g.hoy = sumar(g.hoy, m.monto);
    }
    for (auto it = porCat.begin(); it != porCat.end(); ++it)
        g.porCategoria.insert(it.key(), it.value());
    return g;
}

} // namespace fin_calculo
