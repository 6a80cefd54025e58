#pragma once

#include "finanzas_periodo.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// One stored movement.
struct MovFin
{
    qint64 id = 0;
    QString tipo; // "gasto" or "ingreso"
    qint64 monto = 0;
    QString categoria;
    QString descripcion;
    qint64 ts = 0;
    QString fuente; // "voz" or "app"

    [[nodiscard]] bool esGasto() const { return tipo == QLatin1String("gasto"); }
    [[nodiscard]] QJsonObject json() const;
};

// Sums that stop at the largest 64-bit value instead of wrapping: a robot's whole
// history of maximal amounts still answers something sane.
struct TotalesFin
{
    qint64 gastos = 0;
    qint64 ingresos = 0;
    qint64 n = 0;
    void sumar(const MovFin &m);
    [[nodiscard]] QJsonObject json() const;
};

// Everything the finance endpoints compute, from movements held in memory, newest first.
namespace fin_calculo {

[[nodiscard]] qint64 sumar(qint64 a, qint64 b);
// a × b ÷ c rounded down, for a ≥ 0, 0 ≤ b ≤ c·k with small b and c > 0, never overflowing.
[[nodiscard]] qint64 proporcion(qint64 a, qint64 b, qint64 c);

// The reply of "/finanzas/periodo". `movs` must cover the period and the one before.
[[nodiscard]] QJsonObject periodo(const QList<MovFin> &movs, const fin_periodo::Periodo &periodo,
                                  const QDateTime &ahora, qint64 presupuesto);
// "meses": the last `meses` months, newest first.
[[nodiscard]] QJsonArray historico(const QList<MovFin> &movs, int meses, const QDateTime &ahora);
// The reply of "/finanzas/resumen".
[[nodiscard]] QJsonObject resumen(const QList<MovFin> &movs, const QDateTime &ahora, qint64 presupuesto);
// Expenses of this month per category, of this month and of today (the config's "gastado_*").
struct Gastado
{
    QJsonObject porCategoria;
    qint64 mes = 0;
    qint64 hoy = 0;
};
[[nodiscard]] Gastado gastado(const QList<MovFin> &movs, const QDateTime &ahora);

} // namespace fin_calculo
