#include "finance/finanzas.h"
#include "finance/movimientos.h"
#include "finanzas/finanzas_calculo.h"

#include <QJsonDocument>

#include <benchmark/benchmark.h>

namespace {

const QTimeZone kZona("America/Bogota");
const QDateTime kAhora(QDate(2026, 12, 15), QTime(18, 0), kZona);

// `n` movements spread over the last `dias` days, newest first, as the store hands them.
QList<MovFin> movimientos(int n, int dias)
{
    QList<MovFin> r;
    r.reserve(n);
    const qint64 fin = kAhora.toSecsSinceEpoch();
    const qint64 paso = qint64(dias) * 86400 / n;
    for (int i = 0; i < n; ++i)
        r.append({i, i % 7 == 0 ? QStringLiteral("ingreso") : QStringLiteral("gasto"), 1000 + (i * 7919) % 90000,
                  QStringLiteral("cat%1").arg(i % 12), QStringLiteral("Movimiento %1").arg(i), fin - i * paso,
                  QStringLiteral("voz")});
    return r;
}

// One "/finanzas/periodo" reply for the current month, comparison and projection
// included, over 50 000 movements of three years (the service loads only the two months
// it needs; all of them here is the worst case).
void BM_periodoMes_50000(benchmark::State &state)
{
    const QList<MovFin> movs = movimientos(50'000, 3 * 365);
    const fin_periodo::Periodo mes = fin_periodo::periodo(QStringLiteral("mes"), 0, kAhora.date());
    for (auto _ : state) {
        QJsonObject r = fin_calculo::periodo(movs, mes, kAhora, 3'000'000);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_periodoMes_50000)->Unit(benchmark::kMillisecond);

QByteArray periodoDe10000()
{
    const QList<MovFin> movs = movimientos(10'000, 360);
    const auto anio = fin_periodo::periodo(QStringLiteral("anio"), 0, kAhora.date());
    return QJsonDocument(fin_calculo::periodo(movs, anio, kAhora, 0)).toJson(QJsonDocument::Compact);
}

// The app's side of a 10 000-movement period: decoding the reply into a FinPeriodo.
void BM_decodificarPeriodo_10000(benchmark::State &state)
{
    const QByteArray texto = periodoDe10000();
    for (auto _ : state) {
        auto p = finanzas::leerPeriodo(QJsonDocument::fromJson(texto).object());
        benchmark::DoNotOptimize(p);
    }
}
BENCHMARK(BM_decodificarPeriodo_10000)->Unit(benchmark::kMillisecond);

// The movement list's rows from that decoded period: the whole list, grouped by day.
void BM_listaMovimientos_10000(benchmark::State &state)
{
    const auto p = finanzas::leerPeriodo(QJsonDocument::fromJson(periodoDe10000()).object());
    fin_movs::Filtro filtro;
    filtro.periodo = QStringLiteral("anio");
    filtro.verTodo = true;
    filtro.limite = 10'000;
    for (auto _ : state) {
        auto v = fin_movs::vista(p->movs, filtro, kAhora.date(), kZona);
        benchmark::DoNotOptimize(v);
    }
}
BENCHMARK(BM_listaMovimientos_10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
