/*
 * Derives the finance screen's texts, fractions and colours from a period, keeping no state
 * between calls. Amounts are compared or subtracted in unsigned or 128-bit form, so percentages
 * and differences stay exact at the ends of the 64-bit range; doubles serve only for drawn sizes.
 * The screen model calls these functions and places the results in its rows and summary.
 */
#include "finance/finanzas_reglas.h"

#include "finance/categorias.h"
#include "finance/dinero.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;
using entero128::magnitud;

namespace fin_reglas {

namespace {

const QColor kRojo = QColor::fromRgba(0xFFEF5350);
const QColor kAmbar = QColor::fromRgba(0xFFF5A623);
const QColor kVerde = QColor::fromRgba(0xFF3DB87A);

// Any kind not listed reads as a month.
QString referencia(const QString &p)
{
    if (p == u"dia"_s)
        return u"el día anterior"_s;
    if (p == u"semana"_s)
        return u"la semana pasada"_s;
    if (p == u"anio"_s)
        return u"el año pasado"_s;
    return u"el mes pasado"_s;
}

// escala must be above zero; callers start it at 1. Zero and negative values give 0.
double fraccion(qint64 valor, double escala) { return valor > 0 ? std::min(1.0, double(valor) / escala) : 0.0; }

} // namespace

Sin128 porcentaje(Sin128 parte, Sin128 total)
{
    if (total == Sin128())
        return 0;
    // parte × 100 stays within 128 bits for any sum of 64-bit amounts.
    const Sin128 bajo = entero128::multiplicar(parte.bajo, 100);
    // The low half is multiplied to its full width and its carry joins the high half. A low half
    // of 2^63 times 100 is 50 × 2^64, so 50 carries over and the low part is 0.
    return entero128::dividirRedondeado(Sin128(bajo.alto + parte.alto * 100, bajo.bajo), total);
}

Comparacion comparacion(const QString &p, bool enCurso, qint64 gastado, qint64 antes)
{
    const QString ref = referencia(p);
    // A previous expense of zero gives no base for a percentage, so this case is worded apart.
    if (antes == 0) {
        if (gastado != 0)
            return {u"Sin gastos anotados "_s + ref + u" para comparar"_s};
        return {u"Sin gastos, igual que "_s + ref};
    }
    const QString conAltura = enCurso ? ref + u" a esta altura"_s : ref;
    // Subtracting as signed could overflow when the two amounts lie far apart. Taking the smaller
    // from the larger as unsigned gives the true distance.
    const quint64 dif = gastado >= antes ? static_cast<quint64>(gastado) - static_cast<quint64>(antes)
                                         : static_cast<quint64>(antes) - static_cast<quint64>(gastado);
    // With 150 spent against 120 before, the difference is 30 and the result 25, shown as "25% más
    // que".
    const Sin128 pct = porcentaje(Sin128(dif), Sin128(magnitud(antes)));
    const QString cifra = u" ("_s + dinero::pesos(antes) + u")"_s;
    // This tests the rounded percentage, not the amounts: 1003 against 1000 is 0.3%, which rounds
    // to 0 and reads as equal.
    if (pct == Sin128())
        return {u"Igual que "_s + conAltura + cifra};
    const bool mas = gastado > antes;
    return {entero128::decimal(pct) + (mas ? u"% más que "_s : u"% menos que "_s) + conAltura + cifra,
            mas ? Tono::Mas : Tono::Menos};
}

Comparacion comparacion(const FinPeriodo &periodo)
{
    const FinTotales &antes = periodo.enCurso ? periodo.anteriorALaFecha : periodo.anterior;
    return comparacion(periodo.p, periodo.enCurso, periodo.totales.gastos, antes.gastos);
}

QString lineaProyeccion(const FinPeriodo &periodo)
{
    // A projection needs a running period with more than one day counted; weeks show none.
    if (!periodo.enCurso || periodo.proyeccion <= 0 || periodo.dias <= 1 || periodo.p == u"semana"_s)
        return {};
    return u"A este ritmo cierras "_s + (periodo.p == u"anio"_s ? u"el año"_s : u"el mes"_s) + u" en "_s
        + dinero::pesos(periodo.proyeccion);
}

QString lineaMayor(const FinPeriodo &periodo)
{
    if (!periodo.mayor)
        return {};
    const Movimiento &m = *periodo.mayor;
    // Only the category label is lowercased to fit mid-sentence; the user's description stays as
    // written.
    const QString en = m.descripcion.isEmpty() ? catEtiqueta(m.categoria).toLower() : m.descripcion;
    return u"El gasto más grande: "_s + dinero::pesos(m.monto) + u" en "_s + en;
}

// Being over the limit is checked before the projection, so a budget already exceeded is not shown
// as a mere risk. With a limit of 1000, 600 spent and 1200 projected, the bar is at 0.6 and the
// state is Riesgo with 400 left. A limit below 1 means no budget.
Presupuesto presupuesto(qint64 gastado, qint64 tope, qint64 proyeccion)
{
    Presupuesto r;
    if (tope < 1)
        return r;
    r.llenado = std::clamp(double(gastado) / double(tope), 0.0, 1.0);
    // Spending exactly the limit does not count as over it.
    if (gastado > tope) {
        r = {EstadoPresupuesto::Pasado, r.llenado, u"Te pasaste "_s + dinero::pesosDiferencia(gastado, tope), kRojo};
    } else if (proyeccion > tope) {
        r = {EstadoPresupuesto::Riesgo, r.llenado,
             u"Te quedan "_s + dinero::pesosDiferencia(tope, gastado) + u", pero a este ritmo te pasas"_s, kAmbar};
    } else {
        r = {EstadoPresupuesto::Bien, r.llenado, u"Te quedan "_s + dinero::pesosDiferencia(tope, gastado), kVerde};
    }
    return r;
}

QList<FilaCategoria> filasCategorias(const QList<FinCatN> &cats)
{
    // Summed in 128 bits because several 64-bit amounts can exceed 64. Negative amounts count as
    // zero here and in the shares, though the row keeps its original amount.
    Sin128 total;
    for (const FinCatN &c : cats)
        total = total + Sin128(c.monto > 0 ? quint64(c.monto) : 0);
    // Shares as doubles are only for drawing; the text is exact.
    const double totalD = double(total.alto) * 18446744073709551616.0 + double(total.bajo);
    QList<FilaCategoria> filas;
    filas.reserve(cats.size());
    for (const FinCatN &c : cats) {
        const Sin128 monto(c.monto > 0 ? quint64(c.monto) : 0);
        // One amount fits in the low half, so bajo is enough for the drawn share. Each percentage
        // is rounded by itself, so three equal categories show 33% each and add up to 99.
        filas.append({c.categoria, c.monto, totalD > 0 ? double(monto.bajo) / totalD : 0.0,
                      entero128::decimal(porcentaje(monto, total)) + u"% · "_s + QString::number(c.n) + u" mov."_s});
    }
    return filas;
}

QList<Columna> columnas(const QList<FinPunto> &serie, double alto)
{
    // Starting at 1 avoids dividing by zero when the series is empty or all zeros.
    qint64 escala = 1;
    for (const FinPunto &p : serie)
        escala = std::max({escala, p.gastos, p.ingresos});
    // Small amounts get a minimum height so they stay visible, and it is twice that of an empty
    // column. At 120 pixels, 100 on a scale of 10000 would be 1.2 but is raised to 4.8, while zero
    // draws 2.4.
    const auto altura = [&](qint64 v) {
        return v > 0 ? std::max(0.04, fraccion(v, double(escala))) * alto : 0.02 * alto;
    };
    // From 26 points on, only every fifth label is shown, starting with the first, so they do not
    // crowd.
    const bool todas = serie.size() < 26;
    QList<Columna> r;
    r.reserve(serie.size());
    for (qsizetype i = 0; i < serie.size(); ++i) {
        const FinPunto &p = serie.at(i);
        r.append({p.etiqueta, todas || i % 5 == 0, altura(p.gastos), altura(p.ingresos), p.ingresos > 0, p.futuro});
    }
    return r;
}

QString tituloPunto(const QString &p, const FinPunto &punto)
{
    return p == u"semana"_s || p == u"anio"_s ? punto.etiqueta : u"Día "_s + punto.etiqueta;
}

QList<FilaMes> filasHistorico(const QList<FinMesHist> &meses)
{
    // One scale covers expenses and income of all the months, so the bars can be compared with
    // each other.
    qint64 escala = 1;
    for (const FinMesHist &m : meses)
        escala = std::max({escala, m.totales.gastos, m.totales.ingresos});
    QList<FilaMes> r;
    r.reserve(meses.size());
    for (const FinMesHist &m : meses) {
        const FinTotales &t = m.totales;
        r.append({m.etiqueta, t.n > 0, fraccion(t.gastos, double(escala)), fraccion(t.ingresos, double(escala)),
                  u"Balance "_s + dinero::balance(t.ingresos, t.gastos), t.ingresos < t.gastos});
    }
    return r;
}

QString diaTexto(const QDate &dia, const QDate &hoy)
{
    static const char16_t *const kDias[] = {u"lunes",   u"martes", u"miércoles", u"jueves",
                                            u"viernes", u"sábado", u"domingo"};
    static const char16_t *const kMeses[] = {u"enero",      u"febrero", u"marzo",     u"abril",
                                             u"mayo",       u"junio",   u"julio",     u"agosto",
                                             u"septiembre", u"octubre", u"noviembre", u"diciembre"};
    // Positive for past days. Future dates come out negative and are spelled out. daysTo returns 0
    // if either date is invalid, so that case ends as "Hoy" and does not reach the table lookups.
    const qint64 dias = dia.daysTo(hoy);
    if (dias == 0)
        return u"Hoy"_s;
    if (dias == 1)
        return u"Ayer"_s;
    // Qt counts weekdays from Monday as 1 and months from 1, hence the -1 on both indexes.
    QString t = QString::fromUtf16(kDias[dia.dayOfWeek() - 1]) + u' ' + QString::number(dia.day()) + u" de "_s
        + QString::fromUtf16(kMeses[dia.month() - 1]);
    if (dia.year() != hoy.year())
        t += u" de "_s + QString::number(dia.year());
    return t.left(1).toUpper() + t.mid(1);
}

} // namespace fin_reglas
