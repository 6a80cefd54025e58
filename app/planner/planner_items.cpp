/*
 * Turns calendar events and reminders into PItem records once, in the Planificador constructor,
 * and then answers for any day by merging two presorted lists: the dated items of that day and the
 * routine items of its weekday. The comparator antes() sorts both lists and merges them, so the
 * result is ordered without another sort. That order is what bloques() relies on when it deals the
 * timed items into side-by-side lanes and converts minutes to pixels. The remaining functions pick
 * colours and labels and decide how many lines fit in a month cell.
 */
#include "planner/planner_items.h"

#include <algorithm>
#include <cmath>
#include <queue>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace planner {

namespace {

int minutoDe(const QDateTime &d) { return d.time().hour() * 60 + d.time().minute(); }

// The end as minutes after the start day's midnight, so a later day counts past 1440.
int finDesde(QDate dia, const QDateTime &fin)
{
    const qint64 dias = dia.daysTo(fin.date());
    // An end at 01:30 on the next day gives 1440 + 90 = 1530. An end before the start day clamps
    // to 0, and the cap of 400 days keeps the 64-bit product within int.
    return int(std::clamp<qint64>(dias * kMinutosDia + minutoDe(fin), 0, 400 * kMinutosDia));
}

PItem itemDeEvento(const CalendarEvent &e, const QTimeZone &zona)
{
    // The zone conversion comes before the date is taken, because it can change the day: 23:30 UTC
    // is already 00:30 of the next day at UTC+1.
    const QDateTime inicio = e.start.toTimeZone(zona);
    PItem p;
    p.titulo = e.title;
    p.dia = inicio.date();
    p.inicio = minutoDe(inicio);
    // Each event lasts at least one minute. With an end equal to its start, bloques() would free
    // its lane at once and draw another item with the same start on top of it.
    p.fin = std::max(p.inicio + 1, finDesde(p.dia, e.finEfectivo().toTimeZone(zona)));
    p.todoElDia = e.allDay;
    p.tipo = Tipo::calendario;
    p.color = colorDeFuente(e.source);
    p.icono = u"event"_s;
    p.fuente = etiquetaDeFuente(e.source);
    return p;
}

// Gives false for equal items, as the standard sort and merge require.
bool antes(const PItem &a, const PItem &b)
{
    if (a.inicio != b.inicio)
        return a.inicio < b.inicio;
    return a.todoElDia && !b.todoElDia;
}

} // namespace

quint32 colorDeTipo(Tipo tipo)
{
    switch (tipo) {
    case Tipo::evento: return 0xFF5B9BF0;
    case Tipo::tarea: return 0xFF9B7FE8;
    case Tipo::rutina: return 0xFF3DB87A;
    case Tipo::recordatorio:
    case Tipo::calendario: break;
    }
    return 0xFFC6A15B;
}

QString etiquetaDeTipo(Tipo tipo)
{
    switch (tipo) {
    case Tipo::calendario: return u"Calendario"_s;
    case Tipo::evento: return u"Evento"_s;
    case Tipo::tarea: return u"Tarea"_s;
    case Tipo::rutina: return u"Rutina"_s;
    case Tipo::recordatorio: break;
    }
    return u"Recordatorio"_s;
}

QString etiquetaDeFuente(CalSource fuente)
{
    switch (fuente) {
    case CalSource::google: return u"Google"_s;
    case CalSource::apple: return u"Apple"_s;
    case CalSource::phone: return u"Teléfono"_s;
    case CalSource::outlook: return u"Outlook"_s;
    case CalSource::local: break;
    }
    return u"Moxel"_s;
}

quint32 colorDeFuente(CalSource fuente)
{
    switch (fuente) {
    case CalSource::google: return 0xFFF28B82;
    // The top byte is alpha, so this white is translucent.
    case CalSource::apple: return 0xB8FFFFFF;
    case CalSource::phone: return 0xFF4FC3F7;
    case CalSource::outlook: return 0xFF0078D4;
    case CalSource::local: break;
    }
    return 0xFFC6A15B;
}

// "suceso" is tested first, so an all-day one stays an evento; only other reminders are split by
// dia_completo into tarea and recordatorio. The end is not wrapped at midnight: minute 1430 gives
// 1460.
PItem itemDe(const Reminder &r, QDate dia, int minuto)
{
    PItem p;
    p.titulo = r.titulo;
    p.dia = dia;
    p.inicio = minuto;
    p.fin = minuto + kDuracion;
    p.reminderId = r.id;
    if (r.tipo == u"suceso"_s) {
        p.tipo = Tipo::evento;
        p.todoElDia = r.dia_completo;
        p.icono = RemCat::de(r.cat).icono;
    } else if (!r.dia_completo) {
        p.tipo = Tipo::recordatorio;
        p.icono = u"notifications"_s;
    } else {
        p.tipo = Tipo::tarea;
        p.todoElDia = true;
        p.icono = u"check_box"_s;
    }
    p.color = colorDeTipo(p.tipo);
    p.fuente = etiquetaDeTipo(p.tipo);
    return p;
}

Planificador::Planificador(const QList<CalendarEvent> &eventos, const QList<Reminder> &reminders, const QTimeZone &zona)
{
    for (const CalendarEvent &e : eventos) {
        PItem p = itemDeEvento(e, zona);
        _fijos[p.dia].append(std::move(p));
    }
    for (const Reminder &r : reminders) {
        if (!r.enabled)
            continue;
        if (!r.esRutina()) {
            // A one-off reminder is filed under the single date that proximo() returns, so it
            // shows up on that day alone.
            const QDateTime cuando = r.proximo(zona);
            PItem p = itemDe(r, cuando.date(), minutoDe(cuando));
            _fijos[p.dia].append(std::move(p));
            continue;
        }
        const fechas::Rutina rutina{r.recurrencia, r.listaDias(), r.listaHoras(zona)};
        // One template per routine, with no day set; itemsDelDia() fills in the day later. A
        // routine with 2 times on 3 weekdays ends up as 6 copies.
        PItem p;
        p.titulo = r.titulo;
        p.tipo = Tipo::rutina;
        p.color = colorDeTipo(Tipo::rutina);
        p.icono = RemCat::de(r.cat).icono;
        p.fuente = etiquetaDeTipo(Tipo::rutina);
        p.reminderId = r.id;
        // Any Sunday … Saturday week tells on which weekdays it fires.
        const QDate domingo(2025, 3, 9);
        for (int d = 0; d < 7; ++d) {
            if (!rutina.tocaEl(domingo.addDays(d)))
                continue;
            for (const int minuto : rutina.horas) {
                p.inicio = minuto;
                p.fin = minuto + kDuracion;
                _rutinasPorDia[d].append(p);
            }
        }
    }
    // The merge in itemsDelDia() needs both kinds of list sorted by this same comparator. The
    // stable sort keeps input order among equals.
    for (auto &lista : _rutinasPorDia)
        std::stable_sort(lista.begin(), lista.end(), antes);
    for (auto &lista : _fijos)
        std::stable_sort(lista.begin(), lista.end(), antes);
}

// An event that runs past midnight is returned for its start day only, since _fijos is keyed by
// that day.
QList<PItem> Planificador::itemsDelDia(QDate dia) const
{
    const QList<PItem> &rutinas = _rutinasPorDia[fechas::diaSemana0(dia)];
    const auto fijos = _fijos.constFind(dia);
    QList<PItem> r;
    if (fijos == _fijos.cend()) {
        r = rutinas;
    } else {
        // std::merge writes over existing elements, so the list must have its full size first. On
        // ties the dated items come before the routines.
        r.resize(fijos->size() + rutinas.size());
        std::merge(fijos->cbegin(), fijos->cend(), rutinas.cbegin(), rutinas.cend(), r.begin(), antes);
    }
    for (PItem &p : r)
        p.dia = dia;
    return r;
}

// The items must be sorted by start. For 540–600, 570–630 and 600–660 the lanes are 0, 1 and 0
// again, because the first item's end is not after the third one's start; all three blocks then
// report two lanes.
QList<Bloque> bloques(const QList<PItem> &items)
{
    // Lanes whose last end is not after an item's start are free; the item takes the
    // lowest-numbered free one. Heaps keep this n log n for days with many items.
    using Ocupado = std::pair<int, int>; // end, lane
    std::priority_queue<Ocupado, std::vector<Ocupado>, std::greater<>> ocupados;
    std::priority_queue<int, std::vector<int>, std::greater<>> libres;
    int carriles = 0;
    QList<Bloque> r;
    for (int i = 0; i < items.size(); ++i) {
        const PItem &p = items[i];
        if (p.todoElDia)
            continue;
        while (!ocupados.empty() && ocupados.top().first <= p.inicio) {
            libres.push(ocupados.top().second);
            ocupados.pop();
        }
        int carril = carriles;
        if (libres.empty()) {
            ++carriles;
        } else {
            carril = libres.top();
            libres.pop();
        }
        // The unclipped end is stored; only the drawn height stops at 24:00.
        ocupados.emplace(p.fin, carril);
        const double fin = std::min(p.fin, kMinutosDia);
        // Thirty minutes give 28 - 2 = 26 pixels. The 2 pixels removed and the 1 added to the top
        // leave a gap between touching blocks, and the lower clamp keeps very short items at 22.
        const double alto = (fin - p.inicio) / 60.0 * kPxHora - 2;
        r.append({i, carril, 1, p.inicio / 60.0 * kPxHora + 1, std::clamp(alto, 22.0, 2000.0)});
    }
    // The lane total is known only once every item is placed. It is the day's maximum, so an item
    // that overlaps nothing gets the narrow width too.
    for (Bloque &b : r)
        b.carriles = std::max(1, carriles);
    return r;
}

// At 100 pixels, (100 - 20) / 17 rounds down to 4 lines. Four items all fit; seven give 3 lines
// and 4 hidden, because the last line is given up for the "+N" text. A non-finite height counts as
// no room.
LineasCelda lineasCelda(double alto, int total)
{
    const double bruto = std::isfinite(alto) ? std::floor((alto - 20) / 17) : 0;
    const int n = int(std::clamp(bruto, 0.0, 6.0));
    if (total <= n)
        return {total, 0};
    const int items = std::max(0, n - 1);
    // A cell with no room at all shows nothing rather than a "+N" it cannot fit.
    if (n == 0)
        return {0, 0};
    return {items, total - items};
}

QString masTexto(int ocultos) { return u"+"_s + QString::number(ocultos) + u" más"_s; }

} // namespace planner
