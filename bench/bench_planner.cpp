// The planner's month view and fourteen-day agenda over a large agenda: 2000 reminders
// (1500 one-offs over a year, 500 daily or weekly routines with two or three times) and
// 500 calendar events over the month shown.
#include "planner/agenda_dias.h"

#include <benchmark/benchmark.h>

#include <QRandomGenerator>

namespace {

const QTimeZone kZona("Europe/Madrid");
// March 2025 includes the change to summer time in Madrid, on the 30th.
const QDate kMes(2025, 3, 1);

struct Datos
{
    QList<CalendarEvent> eventos;
    QList<Reminder> reminders;
};

// Built on the first call and shared by both benchmarks from then on. The fixed seed repeats the
// same sequence of random numbers in each run.
const Datos &datos()
{
    static const Datos d = [] {
        Datos d;
        QRandomGenerator azar(42);
        for (int i = 0; i < 1500; ++i) {
            Reminder r;
            r.id = QString::number(i);
            r.titulo = QStringLiteral("Recordatorio %1").arg(i);
            r.tipo = i % 3 == 0 ? QStringLiteral("suceso") : QStringLiteral("recordatorio");
            r.dia_completo = i % 7 == 0;
            // The offset runs from -60 to 304 days, that is from 31 December 2024 to 30 December
            // 2025, on the hour.
            r.at_s = fechas::segundosEn(kMes.addDays(azar.bounded(365) - 60), QTime(azar.bounded(24), 0), kZona);
            d.reminders << r;
        }
        for (int i = 0; i < 500; ++i) {
            Reminder r;
            r.id = QStringLiteral("r%1").arg(i);
            r.titulo = QStringLiteral("Rutina %1").arg(i);
            r.recurrencia = i % 2 ? QStringLiteral("diaria") : QStringLiteral("semanal");
            // Two different numbers from 0 to 6: routine 5 gets "5,1". The daily routines carry
            // them too.
            r.dias = QStringLiteral("%1,%2").arg(i % 7).arg((i + 3) % 7);
            r.horas = i % 3 ? QStringLiteral("07:00,13:30") : QStringLiteral("08:00,14:00,20:00");
            d.reminders << r;
        }
        for (int i = 0; i < 500; ++i) {
            CalendarEvent e;
            e.id = QStringLiteral("e%1").arg(i);
            e.title = QStringLiteral("Evento %1").arg(i);
            // Days 1 to 31 of the month, starting between 8:30 and 19:30, so that an event of one
            // hour ends on the day it began.
            e.start = QDateTime(kMes.addDays(azar.bounded(31)), QTime(azar.bounded(8, 20), 30), kZona);
            e.end = e.start.addSecs(3600);
            e.source = CalSource(azar.bounded(5));
            d.eventos << e;
        }
        return d;
    }();
    return d;
}

// Building the Planificador is part of the time measured, as is the work for each day of the grid.
void vistaMes(benchmark::State &estado)
{
    for (auto _ : estado) {
        const planner::Planificador p(datos().eventos, datos().reminders, kZona);
        // Indexed by the item's type, whose values must therefore stay below five.
        int cuentas[5] = {};
        int lineas = 0;
        for (const QDate &dia : fechas::cuadriculaMes(kMes)) {
            const QList<planner::PItem> items = p.itemsDelDia(dia);
            for (const planner::PItem &i : items)
                ++cuentas[int(i.tipo)];
            benchmark::DoNotOptimize(planner::bloques(items));
            lineas += planner::lineasCelda(96, int(items.size())).items;
        }
        // The totals are used nowhere else; without this the compiler could drop the work behind
        // them.
        benchmark::DoNotOptimize(cuentas);
        benchmark::DoNotOptimize(lineas);
    }
}
BENCHMARK(vistaMes)->Unit(benchmark::kMillisecond);

void agenda14(benchmark::State &estado)
{
    // A fixed present, noon on 10 March, so the result does not depend on the day of the run.
    const planner::Momento ahora{kMes.addDays(9), 12 * 60};
    for (auto _ : estado) {
        const planner::Planificador p(datos().eventos, datos().reminders, kZona);
        benchmark::DoNotOptimize(planner::agenda(p, ahora.dia, ahora, QStringLiteral("todos"), false, {}));
    }
}
BENCHMARK(agenda14)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
