// One upload through the app's own path (`moxel_http::subirArchivo`, token from the
// account link) to a running service, for subida.sh. Prints seconds, MB/s, the answer's
// status and how much the process's peak memory grew while sending.
#include "link/moxel_http.h"
#include "link/vinculo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Peak resident set (VmHWM) in kB.
qint64 picoKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &linea : f.readAll().split('\n')) {
        if (linea.startsWith("VmHWM:"))
            return linea.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList a = QCoreApplication::arguments();
    if (a.size() != 5) {
        std::fprintf(stderr, "uso: bench_subida_proceso BASE ROBOT PIN ARCHIVO\n");
        return 2;
    }
    QTemporaryDir dir;
    QSettings prefs(dir.filePath(QStringLiteral("p.ini")), QSettings::IniFormat);
    moxel_http::configurar({a.at(1), {}});
    Vinculo vinculo;
    vinculo.usarAlmacen(&prefs, nullptr);
    vinculo.cargar();
    Vinculo::usar(&vinculo);
    if (QCoro::waitFor(vinculo.entrar(a.at(2), a.at(3))).status != 200) {
        std::fprintf(stderr, "no se pudo vincular\n");
        return 1;
    }
    const qint64 antes = picoKb();
    QElapsedTimer reloj;
    reloj.start();
    const QUrl url = moxel_http::urlDelRobot(
        QStringLiteral("/musica/sd/subir"), a.at(2),
        {{QStringLiteral("carpeta"), QStringLiteral("Bench")}, {QStringLiteral("nombre"), QStringLiteral("app")}});
    const moxel_http::Respuesta r = QCoro::waitFor(moxel_http::subirArchivo(url, a.at(4), {}));
    const double s = double(reloj.nsecsElapsed()) / 1e9;
    const double mb = double(QFileInfo(a.at(4)).size()) / (1024.0 * 1024.0);
    std::printf("%.3f s  %.1f MB/s  estado %d  pico +%lld kB\n", s, mb / s, r.status, picoKb() - antes);
    Vinculo::usar(nullptr);
    return r.status == 200 ? 0 : 1;
}
