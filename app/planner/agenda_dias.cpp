/*
 * Turns planner items, reminders, recommendations and calendar events into plain data for display,
 * keeping no state between calls. The main pass walks the days in order, drops what the view
 * hides, counts the rest by kind, and only then applies the kind filter and builds rows. A second
 * pass over the finished rows marks the next one to start. The other functions are independent
 * single passes over the lists they are given.
 */
#include "planner/agenda_dias.h"

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace planner {

namespace {

QString claveDe(Tipo tipo)
{
    switch (tipo) {
    // Calendar entries share the key of own events, so the "evento" filter and count cover both.
    case Tipo::calendario:
    case Tipo::evento: return u"evento"_s;
    case Tipo::recordatorio: return u"recordatorio"_s;
    case Tipo::tarea: return u"tarea"_s;
    case Tipo::rutina: break;
    }
    return u"rutina"_s;
}

} // namespace

bool pasaFiltro(const QString &filtro, Tipo tipo)
{
    if (filtro == u"evento"_s || filtro == u"recordatorio"_s || filtro == u"tarea"_s || filtro == u"rutina"_s)
        return claveDe(tipo) == filtro;
    return true;
}

Agenda agenda(const Planificador &p, QDate fecha, const Momento &ahora, const QString &filtro, bool verCompletados,
              const QSet<QString> &fuentesOcultas)
{
    Agenda a;
    const bool esHoy = fecha == ahora.dia;
    a.titulos[0] = esHoy ? u"Hoy"_s : fechas::fechaCorta(fecha);
    a.titulos[1] = (esHoy ? u"Mañana"_s : u"Siguiente"_s) + u" · "_s + fechas::fechaCorta(fecha.addDays(1));
    a.titulos[2] = u"Próximos"_s;
    for (const QString &k : {u"todos"_s, u"evento"_s, u"recordatorio"_s, u"tarea"_s, u"rutina"_s})
        a.cuentas.insert(k, 0);
    const qint64 ahoraAbs = ahora.abs();
    for (int i = 0; i < kDiasAgenda; ++i) {
        for (const PItem &item : p.itemsDelDia(fecha.addDays(i))) {
            // Routines beyond the first day are skipped before counting, unless they are what the
            // filter asks for. A routine present on all fourteen days thus counts once normally
            // and 14 times under "rutina".
            if (item.tipo == Tipo::rutina && i > 0 && filtro != u"rutina"_s)
                continue;
            // Strictly before now: an item ending in this very minute is not past yet, and an
            // all-day item never is.
            const bool pasado = !item.todoElDia && item.finAbs() < ahoraAbs;
            if (pasado && !verCompletados)
                continue;
            // Everything but calendar items is hidden or shown together, under the one label
            // "Moxel".
            const QString fuente = item.tipo == Tipo::calendario ? item.fuente : u"Moxel"_s;
            if (fuentesOcultas.contains(fuente))
                continue;
            // Counted after the past and source checks but before the kind filter, so choosing
            // "tarea" does not bring the "evento" count to zero.
            ++a.cuentas[u"todos"_s];
            ++a.cuentas[claveDe(item.tipo)];
            if (!pasaFiltro(filtro, item.tipo))
                continue;
            // Offsets 0 and 1 have their own sections; 2 to 13 all fall into section 2.
            FilaAgenda f{item, std::min(i, 2), pasado, false, item.fuente, {}};
            QStringList partes;
            if (pasado)
                partes << u"Ya pasó"_s;
            // Only this section mixes several days, so only its rows need the date.
            if (f.seccion == 2)
                partes << fechas::fechaCorta(item.dia);
            partes << (item.todoElDia ? u"Todo el día"_s : fechas::reloj(item.inicio));
            f.linea = partes.join(u" · "_s);
            ++a.porSeccion[f.seccion];
            a.filas << f;
        }
    }
    // At most one row is marked, the first in list order that starts after now. Filtered items are
    // not in the list, so the mark falls on a row that is shown.
    for (FilaAgenda &f : a.filas) {
        if (!f.item.todoElDia && f.item.inicioAbs() > ahoraAbs) {
            f.proximo = true;
            break;
        }
    }
    return a;
}

Contadores contadores(const Planificador &p, QDate hoy, const QList<Reminder> &reminders)
{
    Contadores c;
    for (const PItem &i : p.itemsDelDia(hoy))
        c.eventosHoy += i.tipo == Tipo::calendario || i.tipo == Tipo::evento;
    // A disabled reminder adds to neither count. Only those without a routine also need a next
    // firing.
    for (const Reminder &r : reminders) {
        c.pendientes += !r.esRutina() && r.enabled && r.next_s != 0;
        c.rutinas += r.enabled && r.esRutina();
    }
    return c;
}

QList<Reminder> proximas(const QList<Reminder> &reminders)
{
    QList<Reminder> r;
    for (const Reminder &x : reminders) {
        if (!x.esRutina() && x.next_s != 0)
            r << x;
    }
    // Stable, so reminders due at the same second keep the order they came in.
    std::stable_sort(r.begin(), r.end(),
                     [](const Reminder &a, const Reminder &b) { return a.proximoSegundos() < b.proximoSegundos(); });
    return r;
}

QList<QJsonObject> recosVigentes(const QList<QJsonObject> &recos, qint64 ahoraMs)
{
    QList<QJsonObject> r;
    for (const QJsonObject &o : recos) {
        const QJsonValue vence = o.value("vence_s"_L1);
        // Seconds against milliseconds, compared as doubles: "vence_s" 100 is already out at
        // ahoraMs 100000. A missing or non-numeric expiry drops the entry.
        if (vence.isDouble() && std::isfinite(vence.toDouble()) && vence.toDouble() * 1000 > double(ahoraMs))
            r << o;
    }
    return r;
}

quint32 colorDeReco(const QString &tipo)
{
    if (tipo == u"choque"_s)
        return 0xFFEF5350;
    if (tipo == u"pendiente"_s)
        return 0xFFF08A3C;
    if (tipo == u"manana"_s)
        return 0xFFC6A15B;
    if (tipo == u"libre"_s)
        return 0xFF3DB87A;
    return 0xFF9B7FE8;
}

QString masAbajo(int ocultas)
{
    if (ocultas <= 0)
        return {};
    return ocultas == 1 ? u"y 1 más ↓"_s : u"y %1 más ↓"_s.arg(ocultas);
}

QList<std::pair<QString, quint32>> fuentes(const QList<CalendarEvent> &eventos)
{
    QList<std::pair<QString, quint32>> r;
    QSet<QString> vistas;
    for (const CalendarEvent &e : eventos) {
        const QString etiqueta = etiquetaDeFuente(e.source);
        // Keyed by label, not by source: sources with the same label give one entry, in the colour
        // of the first one met.
        if (!vistas.contains(etiqueta)) {
            vistas.insert(etiqueta);
            r.append({etiqueta, colorDeFuente(e.source)});
        }
    }
    if (!vistas.contains(u"Moxel"_s))
        r.append({u"Moxel"_s, 0xFFC6A15B});
    return r;
}

} // namespace planner
