/*
 * Times two steps on one generated JSON text: parsing it and loading the result into a model, then
 * changing the text query of a filter placed over such a model. The reading benchmark builds a new
 * model on each pass, while the filtering ones load theirs once, before timing starts.
 */
#include "integrations/app_notificaciones_model.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <benchmark/benchmark.h>

// The phone-app catalogue comes from the service and can grow: a generated one of
// 10 000 apps is read into the screen's model, then filtered as the user types.
// Goals: under 30 ms to read, 2 ms per filter.
namespace {

QByteArray catalogoGrande()
{
    // Built on the first call only; later calls share the same bytes, so the benchmarks all work
    // on identical input.
    static const QByteArray kJson = [] {
        QJsonArray categorias;
        for (int c = 0; c < 50; ++c) {
            QJsonArray apps;
            for (int a = 0; a < 200; ++a) {
                // The underscore keeps ids distinct: without it, category 1 with app 11 and
                // category 11 with app 1 would both give "app111".
                const QString id = QStringLiteral("app%1_%2").arg(c).arg(a);
                apps.append(
                    QJsonObject{{QStringLiteral("id"), id},
                                {QStringLiteral("name"), QStringLiteral("Aplicación %1 %2 Telegrama").arg(c).arg(a)},
                                {QStringLiteral("android"), QStringLiteral("com.ejemplo.") + id},
                                {QStringLiteral("ios"), QStringLiteral("com.ejemplo.ios.") + id},
                                {QStringLiteral("default"), a % 50 == 0}});
            }
            categorias.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("cat%1").arg(c)},
                                          {QStringLiteral("name"), QStringLiteral("Categoría %1").arg(c)},
                                          {QStringLiteral("apps"), apps}});
        }
        return QJsonDocument(QJsonObject{{QStringLiteral("version"), 9}, {QStringLiteral("categories"), categorias}})
            .toJson(QJsonDocument::Compact);
    }();
    return kJson;
}

void BM_leerCatalogo10000(benchmark::State &state)
{
    const QByteArray json = catalogoGrande();
    for (auto _ : state) {
        AppNotificacionesModel modelo;
        const auto catalogo = NotificationCatalog::leer(json);
        // 50 categories of 200 apps make 10000, so this number must follow the loop limits above.
        // A failed or partial read is reported instead of being timed.
        if (!catalogo || catalogo->ids().size() != 10000) {
            state.SkipWithError("the generated catalogue does not read");
            return;
        }
        modelo.poner(*catalogo);
        benchmark::DoNotOptimize(modelo.rowCount());
    }
}
BENCHMARK(BM_leerCatalogo10000)->Unit(benchmark::kMillisecond);

void BM_filtrar(benchmark::State &state, const char *consulta)
{
    AppNotificacionesModel modelo;
    modelo.poner(*NotificationCatalog::leer(catalogoGrande()));
    AppNotificacionesFiltro filtro;
    filtro.setSourceModel(&modelo);
    for (auto _ : state) {
        filtro.setConsulta(QString::fromUtf8(consulta));
        benchmark::DoNotOptimize(filtro.rowCount());
        // Clearing the query gives each pass the same starting state; its cost is included in the
        // reported time.
        filtro.setConsulta(QString());
    }
}
BENCHMARK_CAPTURE(BM_filtrar, una_letra, "t")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_filtrar, tres_letras, "tel")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_filtrar, ocho_letras, "telegram")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
