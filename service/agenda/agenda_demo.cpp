/*
 * Fills an empty agenda with sample reminders and events placed relative to the local day of
 * ahora. It first makes sure that the tables are ready and that the robot has neither reminders
 * nor events, then builds both lists in memory and writes them in one transaction, so a failed
 * insert leaves nothing behind.
 */
#include "agenda.h"

#include "almacen/almacen.h"

#include "planner/fechas.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using Recordatorio = AlmacenAgenda::Recordatorio;
using Evento = AlmacenAgenda::Evento;

// The values are given by position and must follow the field order of Recordatorio. at_s stays 0
// because days and hours set the times.
Recordatorio rutina(const QString &titulo, const QString &cat, const QString &recurrencia, const QString &dias,
                    const QString &horas)
{
    return {{}, u"alarma"_s, titulo, 0, recurrencia, dias, {}, cat, horas, false, true};
}

Recordatorio unaVez(const QString &id, const QString &tipo, const QString &titulo, const QString &cat, qint64 at)
{
    return {id, tipo, titulo, at, {}, {}, {}, cat, {}, false, true};
}

} // namespace

bool Agenda::sembrarDemo(Almacen &almacen, const QString &robot, qint64 ahora, const QTimeZone &zona)
{
    AlmacenAgenda agenda(almacen);
    const auto recs = agenda.recordatorios(robot);
    const auto evs = agenda.eventos(robot);
    if (!agenda.listo() || !recs || !evs)
        return false;
    // One reminder or event is enough to leave the agenda alone and still report success, so a
    // second run adds no duplicates.
    if (!recs->isEmpty() || !evs->isEmpty())
        return true;
    const QDate hoy = fechas::diaDe(ahora, zona);
    // Days are added to the date and the hour is set in the zone, so no fixed count of seconds per
    // day is assumed across clock changes.
    const auto en = [&](int dias, int h, int m = 0) {
        return fechas::segundosEn(hoy.addDays(dias), QTime(h, m), zona);
    };
    const auto ms = [&](int dias, int h, int m = 0) { return en(dias, h, m) * 1000; };

    // These entries go straight to the store without passing Agenda::leer, so they must keep its
    // rules by hand. en(0, 21) is today at 21:00 and is already past when seeding runs later than
    // that.
    QList<Recordatorio> lista{
        rutina(u"Despertar"_s, u"despertar"_s, u"diaria"_s, {}, u"07:00"_s),
        rutina(u"Tomar la medicina"_s, u"medicina"_s, u"diaria"_s, {}, u"08:00,14:00,20:00"_s),
        rutina(u"Clase de inglés"_s, u"clase"_s, u"semanal"_s, u"1,3"_s, u"18:00"_s),
        rutina(u"Gimnasio"_s, u"ejercicio"_s, u"semanal"_s, u"2,4,6"_s, u"19:30"_s),
        // The reminder the robot offers to delete ("elegir_borrar") is this one.
        unaVez(u"rec-dentista"_s, u"recordatorio"_s, u"Llamar al dentista"_s, u"cita_medica"_s, en(1, 9)),
        unaVez({}, u"recordatorio"_s, u"Pagar la luz"_s, u"casa"_s, en(0, 21)),
        unaVez({}, u"recordatorio"_s, u"Comprar comida para Luna"_s, u"mascota"_s, en(2, 17, 30)),
    };
    Recordatorio informe = unaVez({}, u"recordatorio"_s, u"Entregar el informe"_s, u"trabajo"_s, en(3, 12));
    informe.diaCompleto = true;
    Recordatorio examen = unaVez({}, u"suceso"_s, u"Examen de historia"_s, u"examen"_s, en(4, 10));
    examen.leads = u"30"_s;
    Recordatorio regar = unaVez({}, u"recordatorio"_s, u"Regar las plantas"_s, u"casa"_s, en(2, 8, 30));
    regar.enabled = false;
    lista << informe << examen << regar;

    // Tomorrow's first two events overlap from 10:30 to 11:00; moving either one can lose that
    // clash from the sample.
    const QList<Evento> eventos{
        {{}, u"Reunión de equipo"_s, ms(1, 10), ms(1, 11), false, u"google"_s},
        {{}, u"Revisión de presupuesto"_s, ms(1, 10, 30), ms(1, 11, 30), false, u"ms"_s},
        {{}, u"Almuerzo con Carlos"_s, ms(2, 13), ms(2, 14), false, u"google"_s},
        {{}, u"Cumpleaños de Laura"_s, ms(5, 12), std::nullopt, true, u"google"_s},
        {{}, u"Llamada con el banco"_s, ms(0, 16), ms(0, 16, 30), false, u"ms"_s},
        {{}, u"Cita con el veterinario"_s, ms(3, 16), ms(3, 17), false, u"moxel"_s},
    };
    if (!almacen.empezar())
        return false;
    // Insertion order matters: the store numbers reminders as they arrive and reads them back in
    // that order.
    for (const Recordatorio &r : std::as_const(lista)) {
        if (!agenda.crear(robot, r)) {
            almacen.deshacer();
            return false;
        }
    }
    for (const Evento &e : eventos) {
        if (!agenda.crearEvento(robot, e)) {
            almacen.deshacer();
            return false;
        }
    }
    return almacen.confirmar();
}
