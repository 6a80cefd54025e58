#pragma once

#include "planner/planner_items.h"

#include <QJsonObject>
#include <QSet>

// The "Agenda" tab and the summary column, as plain data: fourteen days of items in
// three sections with the filter panel's counts, the counters, the next reminders and
// the recommendations still current.
namespace planner {

inline constexpr int kDiasAgenda = 14;

struct FilaAgenda
{
    PItem item;
    int seccion = 0; // 0 the selected day, 1 the next, 2 "Próximos"
    bool pasado = false;
    bool proximo = false;
    QString fuente;
    QString linea; // "Ya pasó · Lun, 5 de ene · 07:00"
};

struct Agenda
{
    QList<FilaAgenda> filas; // in list order
    QString titulos[3];
    int porSeccion[3] = {0, 0, 0};
    // "todos", "evento", "recordatorio", "tarea", "rutina" before the kind filter.
    QHash<QString, int> cuentas;
};

struct Momento
{
    QDate dia;
    int minuto = 0;
    [[nodiscard]] qint64 abs() const { return dia.toJulianDay() * kMinutosDia + minuto; }
};

[[nodiscard]] bool pasaFiltro(const QString &filtro, Tipo tipo);

[[nodiscard]] Agenda agenda(const Planificador &p, QDate fecha, const Momento &ahora, const QString &filtro,
                            bool verCompletados, const QSet<QString> &fuentesOcultas);

struct Contadores
{
    int eventosHoy = 0;
    int pendientes = 0;
    int rutinas = 0;
};
[[nodiscard]] Contadores contadores(const Planificador &p, QDate hoy, const QList<Reminder> &reminders);

// The reminders without a routine still to fire (enabled or not), by next firing.
[[nodiscard]] QList<Reminder> proximas(const QList<Reminder> &reminders);

// Recommendations whose "vence_s" lies after `ahoraMs`, in the service's order.
[[nodiscard]] QList<QJsonObject> recosVigentes(const QList<QJsonObject> &recos, qint64 ahoraMs);
[[nodiscard]] quint32 colorDeReco(const QString &tipo);
// "y 1 más ↓", "y 3 más ↓"; empty for none.
[[nodiscard]] QString masAbajo(int ocultas);

// Source labels for the filter panel: calendar sources in order of first appearance,
// then "Moxel" when not among them.
[[nodiscard]] QList<std::pair<QString, quint32>> fuentes(const QList<CalendarEvent> &eventos);

} // namespace planner
