#pragma once

#include "finance/entero128.h"
#include "finance/finanzas.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>

// What the finance screen derives from a period: the comparison and budget lines, the
// category rows, the chart's and the history's geometry, day texts. Plain functions,
// exact for any 64-bit amount.
namespace fin_reglas {

// round(parte × 100 ÷ total), halves away from zero; 0 when the total is 0.
[[nodiscard]] Sin128 porcentaje(Sin128 parte, Sin128 total);

enum class Tono { Neutral, Mas, Menos };

struct Comparacion
{
    QString texto;
    Tono tono = Tono::Neutral;
};
// gastado against antes (the previous period's expense) for period kind `p`.
[[nodiscard]] Comparacion comparacion(const QString &p, bool enCurso, qint64 gastado, qint64 antes);
// The comparison of the period as shown: against "anterior_a_la_fecha" while current.
[[nodiscard]] Comparacion comparacion(const FinPeriodo &periodo);

// "A este ritmo cierras el mes en $…", or empty when the period does not show it.
[[nodiscard]] QString lineaProyeccion(const FinPeriodo &periodo);
// "El gasto más grande: $… en …", or empty without a largest expense.
[[nodiscard]] QString lineaMayor(const FinPeriodo &periodo);

enum class EstadoPresupuesto { Sin, Pasado, Riesgo, Bien };
struct Presupuesto
{
    EstadoPresupuesto estado = EstadoPresupuesto::Sin;
    double llenado = 0; // gastado ÷ presupuesto, 0 … 1
    QString linea;
    QColor color;
};
[[nodiscard]] Presupuesto presupuesto(qint64 gastado, qint64 tope, qint64 proyeccion);

struct FilaCategoria
{
    QString clave;
    qint64 monto = 0;
    double fraccion = 0; // of the total, 0 … 1
    QString detalle; // "40% · 3 mov."
};
[[nodiscard]] QList<FilaCategoria> filasCategorias(const QList<FinCatN> &cats);

// One chart column, heights in pixels.
struct Columna
{
    QString etiqueta;
    bool etiquetaVisible = true;
    double altoGasto = 0;
    double altoIngreso = 0;
    bool hayIngreso = false;
    bool futuro = false;
};
inline constexpr double kAltoGrafica = 120;
[[nodiscard]] QList<Columna> columnas(const QList<FinPunto> &serie, double alto = kAltoGrafica);
// The chart's title line for the selected point: "Día 5", "lun 2", "ene".
[[nodiscard]] QString tituloPunto(const QString &p, const FinPunto &punto);

struct FilaMes
{
    QString etiqueta;
    bool conMovimientos = false;
    double gasto = 0; // of the history's scale, 0 … 1
    double ingreso = 0;
    QString balance;
    bool negativo = false;
};
[[nodiscard]] QList<FilaMes> filasHistorico(const QList<FinMesHist> &meses);

// "Hoy", "Ayer", else "Martes 3 de junio" (with " de 2024" outside this year), by
// calendar days, so a daylight-saving change never shifts it.
[[nodiscard]] QString diaTexto(const QDate &dia, const QDate &hoy);

} // namespace fin_reglas
