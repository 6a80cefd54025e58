#include "link/moxel_http.h"
#include "music/multimedia_model.h"
#include "music/musica_sd_service.h"
#include "music/musica_service.h"
#include "robot/moxel_controller.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

// A card of 5000 songs in 50 folders as the service lists it: synced into the library
// (index saved), shown in the view's list model, then filtered to one folder.
// Goal: under 20 ms for the three together.
namespace {

QByteArray tarjeta5000()
{
    QJsonArray pistas;
    for (int i = 0; i < 5000; ++i) {
        const QString nombre = QStringLiteral("Canción número %1 del disco").arg(i);
        pistas.append(QJsonObject{{QStringLiteral("c"), QStringLiteral("Carpeta %1").arg(i % 50)},
                                  {QStringLiteral("n"), nombre},
                                  {QStringLiteral("f"), nombre + QStringLiteral(".mp3")}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("pistas"), pistas}}).toJson(QJsonDocument::Compact);
}

void BM_indiceTarjeta5000(benchmark::State &state)
{
    const QByteArray json = tarjeta5000();
    QTemporaryDir dir;
    // Nothing listens there: the library's own requests at start go nowhere.
    moxel_http::configurar({QStringLiteral("http://127.0.0.1:9"), {}});
    for (auto _ : state) {
        state.PauseTiming();
        auto prefs = std::make_unique<QSettings>(dir.filePath(QStringLiteral("p.ini")), QSettings::IniFormat);
        prefs->clear();
        auto vista = std::make_unique<MultimediaModel>();
        auto *biblioteca = new MusicaSdService(prefs.get(), Reloj::real(), vista.get());
        biblioteca->iniciar(QStringLiteral("moxel-00c0de"));
        vista->setBiblioteca(biblioteca);
        state.ResumeTiming();
        if (!biblioteca->aplicarLista(json) || vista->pistas()->rowCount() != 5000) {
            state.SkipWithError("the card does not read");
            return;
        }
        vista->seleccionar(QStringLiteral("Carpeta 7"));
        benchmark::DoNotOptimize(vista->pistas()->rowCount());
        // Writing the settings file happens later, on the event loop: not part of this.
        state.PauseTiming();
        vista.reset();
        prefs.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_indiceTarjeta5000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
