#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>

// Calendar periods of the finance endpoints in the robot owner's zone: days, weeks that
// start on Monday, months and years, counted back from the one holding today.
namespace fin_periodo {

struct Periodo
{
    QString p; // "dia", "semana", "mes", "anio"
    int off = 0;
    QDate desde; // first day
    QDate hasta; // day after the last
    bool enCurso = false;

    [[nodiscard]] qint64 largo() const { return desde.daysTo(hasta); }
};

[[nodiscard]] bool tipoValido(const QString &p);
// The period of kind `p` that lies `off` (0 or negative) periods before the one with `hoy`.
[[nodiscard]] Periodo periodo(const QString &p, int off, const QDate &hoy);
// The one just before `actual`.
[[nodiscard]] Periodo anterior(const Periodo &actual, const QDate &hoy);
// The moment in `previo` as far into it as `ahora` is into the current period: the same
// hour, the same weekday, day of month (clamped to a shorter month) or date (29
// February becomes the 28th).
[[nodiscard]] QDateTime mismaAltura(const Periodo &previo, const QDateTime &ahora);
// The period's name: "Hoy", "Ayer", "Lunes 3 de junio", "Esta semana", "8 – 14 dic",
// "Diciembre 2026", "2026".
[[nodiscard]] QString etiqueta(const Periodo &periodo);
[[nodiscard]] QString mesCorto(int mes); // "ene" … "dic"
[[nodiscard]] QString mesLargo(int mes); // "enero" … "diciembre"
[[nodiscard]] QString diaCorto(int diaSemana); // 1 = "lun" … 7 = "dom"

// The first second of `dia` in `zona` (a midnight lost to daylight saving moves on).
[[nodiscard]] qint64 inicio(const QDate &dia, const QTimeZone &zona);

} // namespace fin_periodo
