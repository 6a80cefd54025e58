#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>
#include <QTimeZone>

#include <optional>

// Calendar arithmetic shared by the planner screens and the local service. Plain Qt
// Core: the zone is always passed in, and days are QDates, never "midnight" date-times,
// because some zones skip midnight on the day their clocks change.
namespace fechas {

// Wire times beyond year 9999 are clamped here, so no caller ever builds an invalid date.
inline constexpr qint64 kSegundosMax = 253402300799;

[[nodiscard]] QTimeZone zonaDelSistema();

// A reading of a JSON number as whole seconds: finite numbers drop their fraction and
// saturate at ±kSegundosMax; anything else is none.
[[nodiscard]] std::optional<qint64> segundos(double n);

[[nodiscard]] QDateTime local(qint64 segundos, const QTimeZone &zona);
[[nodiscard]] QDate diaDe(qint64 segundos, const QTimeZone &zona);

// The epoch seconds of `dia` at `hora` in `zona`. A time the clocks skip is read with
// the offset in force before the change (02:30 on a spring-forward day is 03:30); a
// time they repeat is its first occurrence.
[[nodiscard]] qint64 segundosEn(QDate dia, QTime hora, const QTimeZone &zona);
// The first second of `dia` (its midnight, or the first minute after a skipped one).
[[nodiscard]] qint64 inicioDelDia(QDate dia, const QTimeZone &zona);

// Reminder data numbers weekdays 0 = Sunday … 6 = Saturday.
[[nodiscard]] int diaSemana0(QDate dia);
// The Monday on or before `dia`.
[[nodiscard]] QDate lunes(QDate dia);

// Spanish names, Monday first; months 1 … 12.
[[nodiscard]] QString diaCorto(QDate dia);
[[nodiscard]] const QList<QString> &diasCortos();
[[nodiscard]] QString mesCorto(int mes);
[[nodiscard]] QString mesLargo(int mes);
// The first letter in upper case, the rest unchanged.
[[nodiscard]] QString cap(const QString &texto);
// "Lun, 5 de ene".
[[nodiscard]] QString fechaCorta(QDate dia);
// "07:05".
[[nodiscard]] QString reloj(QTime hora);
[[nodiscard]] inline QString reloj(int minutoDelDia) { return reloj(QTime(minutoDelDia / 60, minutoDelDia % 60)); }

enum class Vista { Dia, Semana, Mes };

// The bar's title for the view around `dia`: "Lun, 5 de ene", "3 – 9 de mar",
// "28 abr – 4 may", "Enero 2025".
[[nodiscard]] QString titulo(Vista vista, QDate dia);
[[nodiscard]] QList<QDate> diasVisibles(Vista vista, QDate dia);
// The selected day after one step of the arrows (`delta` −1 or +1); the agenda moves
// by days whatever the view.
[[nodiscard]] QDate mover(Vista vista, bool agenda, QDate dia, int delta);
// The 42 days of a month grid: six weeks from the Monday on or before the 1st.
[[nodiscard]] QList<QDate> cuadriculaMes(QDate delMes);

// Times of day as minutes after midnight.
// "dias": pieces trimmed and parsed, -1 when they do not parse, only 0 … 6 kept,
// duplicates kept, ascending.
[[nodiscard]] QList<int> listaDias(const QString &dias);
// "horas": "H:M" pieces with hour 0 … 23 and minute 0 … 59, ascending; empty when none
// survives (the caller supplies its own fallback).
[[nodiscard]] QList<int> listaHoras(const QString &horas);

// A routine's shape, enough to know on which days and at which times it fires.
struct Rutina
{
    QString recurrencia; // "" none, "semanal" on `dias`, anything else every day
    QList<int> dias;
    QList<int> horas; // minutes of the day, ascending
    [[nodiscard]] bool tocaEl(QDate dia) const;
};

// The first moment of `rutina` strictly after `desde` within the next eight days, in
// `zona`; none when it never fires (weekly without days, no hours).
[[nodiscard]] std::optional<qint64> siguiente(const Rutina &rutina, qint64 desde, const QTimeZone &zona);

} // namespace fechas
