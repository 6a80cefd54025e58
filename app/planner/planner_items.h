#pragma once

#include "planner/calendar_event.h"
#include "planner/fechas.h"
#include "planner/reminder.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

// What the planner draws: reminders, routines and calendar events merged into items
// per day. Times are wall-clock minutes of their day so routines expand without a zone
// conversion per item, and an item that ends on a later day has an end above 1440.
namespace planner {

enum class Tipo { calendario, evento, recordatorio, tarea, rutina };

inline constexpr int kMinutosDia = 24 * 60;
inline constexpr int kDuracion = 30;

struct PItem
{
    QString titulo;
    QDate dia;
    int inicio = 0; // minutes after the day's midnight
    int fin = 0; // may exceed kMinutosDia
    bool todoElDia = false;
    Tipo tipo = Tipo::recordatorio;
    quint32 color = 0;
    QString icono;
    QString fuente;
    QString reminderId; // empty for calendar events

    // Minutes on one scale for every day, to compare with "now".
    [[nodiscard]] qint64 inicioAbs() const { return dia.toJulianDay() * kMinutosDia + inicio; }
    [[nodiscard]] qint64 finAbs() const { return dia.toJulianDay() * kMinutosDia + fin; }
};

[[nodiscard]] quint32 colorDeTipo(Tipo tipo);
[[nodiscard]] QString etiquetaDeTipo(Tipo tipo);
[[nodiscard]] QString etiquetaDeFuente(CalSource fuente);
[[nodiscard]] quint32 colorDeFuente(CalSource fuente);

// A one-off reminder as an item at `dia`, `minuto` (its kind from "tipo" and
// "dia_completo").
[[nodiscard]] PItem itemDe(const Reminder &r, QDate dia, int minuto);

// The reminders and events read once into days and minutes; then the items of any day
// come without touching the zone again.
class Planificador
{
public:
    Planificador(const QList<CalendarEvent> &eventos, const QList<Reminder> &reminders,
                 const QTimeZone &zona = fechas::zonaDelSistema());

    // Sorted by start; all-day items first among equals.
    [[nodiscard]] QList<PItem> itemsDelDia(QDate dia) const;

private:
    QHash<QDate, QList<PItem>> _fijos; // events and one-off reminders by their day
    // Each weekday's routine items (0 = Sunday), already sorted: a day copies its list
    // and merges in its few dated items instead of expanding and sorting every routine.
    QList<PItem> _rutinasPorDia[7];
};

// Where a timed item sits in its day column.
struct Bloque
{
    int indice = 0; // into the day's items
    int carril = 0;
    int carriles = 1;
    double top = 0;
    double alto = 0;
};

inline constexpr double kPxHora = 56;

// Lanes for the day's timed items: each takes the first lane free at its start. A block
// that runs into a later day reaches 24:00.
[[nodiscard]] QList<Bloque> bloques(const QList<PItem> &items);

// How many item lines a month cell of `alto` pixels holds, and whether the last line
// is "+N más".
struct LineasCelda
{
    int items = 0;
    int ocultos = 0;
};
[[nodiscard]] LineasCelda lineasCelda(double alto, int total);
[[nodiscard]] QString masTexto(int ocultos);

} // namespace planner
