// "audioEstado" of the Linux channel against a real PulseAudio server of its own (null
// sink, private socket), with nothing playing and with 20 streams from pacat. Also the
// CPU that the link's poll (one call every 2 s) costs in one minute: 30 calls.
#include "canal_linux.h"

#include "pulse_privado.h"

#include <QCoreApplication>
#include <QFile>

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

PulsePrivado *gPulse = nullptr;
CanalLinux *gCanal = nullptr;
int gFlujos = 0;

double cpuPropia()
{
    rusage r{};
    getrusage(RUSAGE_SELF, &r);
    return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) + double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
}

// The server's own CPU seconds (utime + stime of /proc/PID/stat): what the questions
// cost on the other side.
double cpuServidor()
{
    QFile f(u"/proc/"_s + QString::number(gPulse->pidServidor()) + u"/stat"_s);
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray linea = f.readAll();
    const QList<QByteArray> campos = linea.mid(linea.lastIndexOf(')') + 2).split(' ');
    return campos.size() > 12 ? double(campos[11].toLongLong() + campos[12].toLongLong()) / double(sysconf(_SC_CLK_TCK))
                              : 0;
}

// 20 streams as a busy desktop may hold them: music, a call that also records, a
// browser tab (whose windows and players are then looked at), and 17 other programs.
bool ponerFlujos(int cuantos)
{
    if (cuantos == gFlujos)
        return true;
    gPulse->quitarTodos();
    gFlujos = 0;
    if (!gPulse->esperarFlujos(0, 0))
        return false;
    if (cuantos == 20) {
        gPulse->reproducir(u"spotify"_s);
        gPulse->reproducir(u"zoom"_s);
        gPulse->grabar(u"zoom"_s);
        gPulse->reproducir(u"firefox-esr"_s);
        for (int i = 1; i <= 17; ++i)
            gPulse->reproducir(u"programa%1"_s.arg(i));
        if (!gPulse->esperarFlujos(20, 1))
            return false;
    }
    gFlujos = cuantos;
    return true;
}

// Awaited in a nested loop, as the benchmark has nothing else to do meanwhile: the
// sound server is asked on the channel's own thread.
QVariantMap estado() { return QCoro::waitFor(gCanal->invocar(u"audioEstado"_s, {})).value_or(QVariant()).toMap(); }

bool preparar(benchmark::State &state)
{
    if (!ponerFlujos(int(state.range(0)))) {
        state.SkipWithError("the streams did not start");
        return false;
    }
    const QVariantMap e = estado();
    state.SetLabel((e.value(u"clase"_s).toString() + u' ' + e.value(u"app"_s).toString()
                    + (e.value(u"reunion"_s).toBool() ? u" +reunion"_s : QString()))
                       .toStdString());
    return true;
}

void BM_audioEstado(benchmark::State &state)
{
    if (!preparar(state))
        return;
    for (auto _ : state) {
        QVariantMap r = estado();
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_audioEstado)->Arg(0)->Arg(20)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One minute of the link's poll: 30 calls, reported as a share of one core over that
// minute, for this process and for the sound server.
void BM_sondeoDeUnMinuto(benchmark::State &state)
{
    if (!preparar(state))
        return;
    double propia = 0;
    double servidor = 0;
    for (auto _ : state) {
        const double p0 = cpuPropia();
        const double s0 = cpuServidor();
        for (int i = 0; i < 30; ++i) {
            QVariantMap r = estado();
            benchmark::DoNotOptimize(r);
        }
        propia += cpuPropia() - p0;
        servidor += cpuServidor() - s0;
    }
    const double n = double(state.iterations());
    state.counters["cpu_%_1min"] = propia / n / 60.0 * 100.0;
    state.counters["servidor_cpu_%_1min"] = servidor / n / 60.0 * 100.0;
}
BENCHMARK(BM_sondeoDeUnMinuto)->Arg(0)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    PulsePrivado pulse;
    if (!pulse.listo()) {
        std::fprintf(stderr, "pulseaudio, pacat and pactl are needed (packages pulseaudio, pulseaudio-utils)\n");
        return 1;
    }
    gPulse = &pulse;
    // The user's own session and system buses, as the program has them.
    CanalLinux canal(CanalLinux::Piezas{.servidorSonido = pulse.servidor().toStdString()});
    gCanal = &canal;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
