/*
 * Times the tidying of a Downloads folder of a thousand files in two ways: by PcOrganizer inside
 * this process and by a shell loop. Both benchmarks refill the folder and check the outcome with
 * the clock paused, so only the tidying counts. The folder is found through HOME, which main
 * points to a temporary place first; llenar() deletes whatever is there, so without that order the
 * user's own Downloads would be wiped.
 */
#include "agent/pc_organizer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kArchivos = 1000;

// The same pile of loose files for every run: ten kinds, all an hour old.
bool llenar(const QString &carpeta)
{
    static const QStringList ext{u"pdf"_s, u"docx"_s, u"png"_s, u"jpg"_s, u"zip"_s,
                                 u"exe"_s, u"mp4"_s,  u"mp3"_s, u"py"_s,  u"txt"_s};
    if (!QDir(carpeta).removeRecursively() && QFileInfo::exists(carpeta))
        return false;
    QDir().mkpath(carpeta);
    const QDateTime hora = QDateTime::currentDateTime().addSecs(-3600);
    for (int i = 0; i < kArchivos; ++i) {
        // The extension follows the index, a hundred files of each: number 23 takes ext.at(3) and
        // becomes "archivo 23.jpg".
        QFile f(carpeta + u"/archivo %1."_s.arg(i) + ext.at(i % ext.size()));
        // The flush comes before the time is set, since a buffered write reaching the disk later
        // would make the file new again.
        if (!f.open(QIODevice::WriteOnly) || f.write("contenido\n") < 0 || !f.flush()
            || !f.setFileTime(hora, QFileDevice::FileModificationTime))
            return false;
    }
    return true;
}

QString descargas() { return qEnvironmentVariable("HOME") + u"/Downloads"_s; }

void BM_ordenar_organizador(benchmark::State &state)
{
    PcOrganizer org;
    for (auto _ : state) {
        state.PauseTiming();
        if (!llenar(descargas())) {
            state.SkipWithError("could not create the files");
            return;
        }
        state.ResumeTiming();
        const PcResultado r = QCoro::waitFor(org.ordenar(u"descargas"_s));
        state.PauseTiming();
        // The count in the spoken answer is the check, so this text has to change along with
        // kArchivos.
        if (r.voz != u"Listo. 1000 archivos.") {
            state.SkipWithError(qPrintable(u"unexpected answer: "_s + r.voz));
            return;
        }
        // The library stops the clock itself after the last pass and expects to find it running.
        state.ResumeTiming();
    }
    state.counters["archivos"] = kArchivos;
}
BENCHMARK(BM_ordenar_organizador)->Unit(benchmark::kMillisecond)->Iterations(20);

// What a user would type: one `mv -n` per file, the piles made up front.
const char kGuion[] = R"sh(
cd "$1" || exit 1
mkdir -p Documentos Imágenes Comprimidos Instaladores Video Audio Otros
for f in *; do
  [ -f "$f" ] || continue
  case "${f##*.}" in
    pdf|docx|txt) d=Documentos ;; png|jpg) d=Imágenes ;; zip) d=Comprimidos ;;
    exe) d=Instaladores ;; mp4) d=Video ;; mp3) d=Audio ;; *) d=Otros ;;
  esac
  mv -n -- "$f" "$d/"
done
)sh";

void BM_ordenar_bucle_mv(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        if (!llenar(descargas())) {
            state.SkipWithError("could not create the files");
            return;
        }
        state.ResumeTiming();
        QProcess sh;
        // The argument after the script becomes $0, so the folder arrives as $1.
        sh.start(u"/bin/sh"_s, {u"-c"_s, QString::fromUtf8(kGuion), u"sh"_s, descargas()});
        const bool ok = sh.waitForFinished(120'000) && sh.exitCode() == 0;
        state.PauseTiming();
        // The exit code only reflects the last pass of the loop; an earlier mv that failed shows
        // as a file left behind.
        if (!ok || !QDir(descargas()).entryList(QDir::Files).isEmpty()) {
            state.SkipWithError("the shell loop failed");
            return;
        }
        state.ResumeTiming();
    }
    state.counters["archivos"] = kArchivos;
}
BENCHMARK(BM_ordenar_bucle_mv)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char **argv)
{
    // A throw-away home, so that "descargas" is a folder of the benchmark's own.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (home.path() + u"/config"_s).toUtf8());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
