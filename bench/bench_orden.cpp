// Round trip of a trivial command: the service sends "orden" over the PC link, the PC
// answers, the service hands the answer back to the admin caller. Everything on
// loopback, with the real moxel_service process.
//
//   bench_orden [N]   (default 1000 commands, one after another)
#include "link/moxel_http.h"
#include "link/pc_link_service.h"
#include "link/vinculo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>

#include <qcoronetworkreply.h>

#include <algorithm>
#include <cstdio>

namespace {

// Answers a command at once, without looking at its name or arguments, so the measured time is
// that of the transport and not of any work done on the PC.
class Eco final : public EjecutorPc
{
public:
    QCoro::Task<PcResultado> ejecutar(QString, QJsonObject) override { co_return PcResultado::silencio(); }
};

// Returns the base address the service prints once it listens, or an empty string if it stays
// silent for ten seconds or ends first. The limit applies to each wait, not to the whole start.
QString arrancarServicio(QProcess &p, const QString &datos)
{
    p.start(QStringLiteral(MOXEL_SERVICE_BIN), {"--puerto", "0", "--demo", "--datos", datos});
    QString salida;
    static const QRegularExpression listo(QStringLiteral("escuchando en (http://[^\\s]+)"));
    while (p.waitForReadyRead(10000)) {
        // Output can arrive in pieces, so it is gathered and the whole text searched again each
        // time.
        salida += QString::fromUtf8(p.readAllStandardOutput());
        if (const auto m = listo.match(salida); m.hasMatch())
            return m.captured(1);
    }
    return {};
}

// Sends the commands one by one and returns their times in milliseconds. The parameters are taken
// by value because the coroutine still uses them after it has been suspended.
QCoro::Task<QList<double>> medir(QString base, QByteArray secreto, int n)
{
    QNetworkAccessManager red;
    QList<double> ms;
    const QByteArray cuerpo = R"({"robot":"moxel-00c0de","accion":"abrir_pantalla","args":{}})";
    for (int i = 0; i < n; ++i) {
        QNetworkRequest pedido(QUrl(base + QStringLiteral("/admin/orden")));
        pedido.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        pedido.setRawHeader("X-Moxel-Admin", secreto);
        QElapsedTimer t;
        t.start();
        QNetworkReply *r = red.post(pedido, cuerpo);
        // The next request is not posted until this reply has finished, so no command waits behind
        // another.
        co_await r;
        ms << t.nsecsElapsed() / 1e6;
        // An answer other than 200 is reported, but its time stays in the list.
        if (r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
            std::fprintf(stderr, "respuesta inesperada: %s\n", r->readAll().constData());
        r->deleteLater();
    }
    co_return ms;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Text that is not a number gives 0 and is raised to 1: the percentiles and ms.last() need at
    // least one time.
    const int n = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1000;
    QTemporaryDir datos, casa;
    // Set before the service starts, because the child process inherits this environment.
    qputenv("HOME", casa.path().toUtf8());
    QProcess servicio;
    const QString base = arrancarServicio(servicio, datos.path());
    if (base.isEmpty())
        return 1;
    moxel_http::configurar({base, {}});
    QSettings prefs(casa.filePath(QStringLiteral("p.ini")), QSettings::IniFormat);
    Vinculo vinculo;
    vinculo.usarAlmacen(&prefs, std::make_unique<ProteccionConLlave>(casa.filePath(QStringLiteral("k"))));
    vinculo.cargar();
    Vinculo::usar(&vinculo);
    if (QCoro::waitFor(vinculo.entrar(QStringLiteral("moxel-00c0de"), QStringLiteral("481516"))).status != 200)
        return 1;

    Eco eco;
    CanalVacio vacio;
    CanalSeguro canal(vacio);
    PcLinkService link(eco, canal);
    link.iniciar(QStringLiteral("moxel-00c0de"));
    while (!link.conectado())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);

    QFile f(datos.filePath(QStringLiteral("admin-secreto")));
    f.open(QIODevice::ReadOnly);
    const QByteArray secreto = f.readAll().trimmed();
    QCoro::waitFor(medir(base, secreto, 20)); // warm-up
    QList<double> ms = QCoro::waitFor(medir(base, secreto, n));
    std::sort(ms.begin(), ms.end());
    // Needs the sorted list. With 1000 times, 0.5 picks index 500 and 0.99 picks index 990; the
    // minimum keeps the index inside the list.
    const auto pct = [&](double p) { return ms[std::min<qsizetype>(ms.size() - 1, qsizetype(p * ms.size()))]; };
    std::printf("orden round trip over loopback, %d commands: median %.3f ms, p99 %.3f ms, max %.3f ms\n", n, pct(0.5),
                pct(0.99), ms.last());
    // The service gets up to three seconds to end before its temporary folders are removed on
    // leaving main.
    servicio.terminate();
    servicio.waitForFinished(3000);
    return 0;
}
