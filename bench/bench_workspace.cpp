#include "platform/workspace_channel.h"
#include "workspace/workspace_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// A workspace of exactly 2000 entries: 40 folders of 49 files, with every fifth file
// named like the search text.
QString crearWorkspace(const QTemporaryDir &dir)
{
    const QString raiz = dir.filePath(u"Moxel"_s);
    for (int c = 0; c < 40; ++c) {
        const QString carpeta = raiz + u"/carpeta %1"_s.arg(c);
        QDir().mkpath(carpeta);
        for (int f = 0; f < 49; ++f) {
            const QString nombre = f % 5 == 0 ? u"Informe %1.docx"_s.arg(f) : u"nota %1.md"_s.arg(f);
            QFile(carpeta + u'/' + nombre).open(QIODevice::WriteOnly);
        }
    }
    return raiz;
}

void BM_listar2000(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString raiz = crearWorkspace(dir);
    if (WorkspaceService::listar(raiz).size() != 2000) {
        state.SkipWithError("the workspace does not hold 2000 entries");
        return;
    }
    for (auto _ : state) {
        auto lista = WorkspaceService::listar(raiz);
        benchmark::DoNotOptimize(lista);
    }
}
BENCHMARK(BM_listar2000)->Unit(benchmark::kMillisecond);

// The workspace scope of the search, through the service, over a listing of 2000.
void BM_buscarEnWorkspace2000(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString raiz = crearWorkspace(dir);
    QSettings prefs(dir.filePath(u"p.ini"_s), QSettings::IniFormat);
    prefs.setValue(u"workspaceRoot"_s, raiz);
    prefs.setValue(u"workspaceIcono"_s, true);
    CanalVacio canal;
    WorkspaceService ws(&prefs, canal);
    QCoro::waitFor(ws.init());
    if (ws.archivos().size() < 2000
        || QCoro::waitFor(ws.busqueda().buscar(u"informe"_s, WsScope::Workspace)).size() != 400) {
        state.SkipWithError("the listing or the search is not what the benchmark expects");
        return;
    }
    for (auto _ : state) {
        auto r = QCoro::waitFor(ws.busqueda().buscar(u"informe"_s, WsScope::Workspace));
        benchmark::DoNotOptimize(r);
    }
    ws.dispose();
}
BENCHMARK(BM_buscarEnWorkspace2000)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // As the app itself does on Linux: the C library caches the zone only when TZ names it.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
