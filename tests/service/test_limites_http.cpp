#include "musica/tarjeta_musica.h"
#include "ordenes/admin.h"
#include "servicio_prueba.h"

#include <QElapsedTimer>

#include <sys/stat.h>

using namespace std::chrono_literals;

namespace {

QByteArray pedido(const QByteArray &ruta, const QByteArray &cabeceras, const QByteArray &cuerpo = {})
{
    return "POST " + ruta + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" + cabeceras + "\r\n"
        + cuerpo;
}

} // namespace

// What one connection may cost the service: declared body size, header time, idle time
// and the number of connections, all before QtHttpServer reads a byte of a body.
class TestLimitesHttp : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ServicioPrueba> m_s;

    void arrancar(std::chrono::milliseconds plazoCabeceras, std::chrono::milliseconds inactiva, int conexiones = 256,
                  std::chrono::milliseconds plazoCuerpo = 10s, qint64 ritmoCuerpo = 64 * 1024)
    {
        Servidor::Opciones o;
        o.limites.plazoCabeceras = plazoCabeceras;
        o.limites.inactiva = inactiva;
        o.limites.conexiones = conexiones;
        o.limites.plazoCuerpo = plazoCuerpo;
        o.limites.ritmoCuerpo = ritmoCuerpo;
        o.limites.cuerpoPorRuta.insert("/vinculo/estado", 32);
        o.esperaOrden = 600ms;
        m_s = std::make_unique<ServicioPrueba>(o);
        QVERIFY(m_s->listo);
        // The helper's own keep-alive connection would count against the limits below.
        m_s->red.clearConnectionCache();
        QVERIFY(esperarHasta([this] { return m_s->servidor->conexiones() == 0; }));
    }

private slots:
    void cleanup() { m_s.reset(); }

    void cabecerasRechazadas_data()
    {
        QTest::addColumn<QByteArray>("pedido");
        QTest::addColumn<int>("estado");
        const QByteArray largo = "Content-Length: " + QByteArray::number(1024 * 1024 + 1) + "\r\n";
        QTest::newRow("cuerpo-grande") << pedido("/vinculo/entrar", largo) << 413;
        QTest::newRow("limite-de-la-ruta") << pedido("/vinculo/estado", "Content-Length: 33\r\n") << 413;
        QTest::newRow("sin-largo-declarado") << pedido("/vinculo/entrar", "Transfer-Encoding: chunked\r\n") << 411;
        QTest::newRow("largos-distintos")
            << pedido("/vinculo/entrar", "Content-Length: 2\r\nContent-Length: 3\r\n") << 400;
        QTest::newRow("cabeceras-enormes")
            << pedido("/vinculo/entrar", "X-Relleno: " + QByteArray(70'000, 'x') + "\r\n") << 431;
    }

    void cabecerasRechazadas()
    {
        QFETCH(QByteArray, pedido);
        QFETCH(int, estado);
        arrancar(5s, 5s);
        ClienteCrudo c(m_s->base);
        // Only the headers: the answer must not wait for a body.
        c.socket.write(pedido);
        QCOMPARE(c.estado(), estado);
        QVERIFY(esperarHasta([&] { return c.cerrado; }));
        QVERIFY(c.recibido.endsWith("\"}"));
    }

    void cuerpoPermitidoYSiguientePedido()
    {
        arrancar(5s, 5s);
        ClienteCrudo c(m_s->base);
        const QByteArray cuerpo(R"({"device":"c0de"})");
        c.socket.write(
            pedido("/vinculo/estado", "Content-Length: " + QByteArray::number(cuerpo.size()) + "\r\n", cuerpo));
        QCOMPARE(c.estado(), 200);
        // The same connection goes on: the reader found where that body ended.
        c.recibido.clear();
        c.socket.write(pedido("/vinculo/entrar", "Content-Length: 5000000\r\n"));
        QCOMPARE(c.estado(), 413);
    }

    void cabecerasLentasSeCortan()
    {
        arrancar(200ms, 5s);
        QElapsedTimer reloj;
        reloj.start();
        ClienteCrudo c(m_s->base);
        const QByteArray cabeceras = pedido("/vinculo/estado", "Content-Length: 2\r\n");
        // A byte every 40 ms keeps it from being idle, but the headers never end.
        for (int i = 0; i < cabeceras.size() - 2 && !c.cerrado && reloj.elapsed() < 2000; ++i) {
            c.socket.write(cabeceras.mid(i, 1));
            esperarHasta([&] { return c.cerrado; }, 40);
        }
        QVERIFY(c.cerrado);
        // Qt's coarse timers may fire a little early, more so on a busy machine.
        QVERIFY2(reloj.elapsed() >= 150, qPrintable(QString::number(reloj.elapsed())));
        QVERIFY(c.recibido.isEmpty());
    }

    void inactivaSeCortaPeroNoMientrasEsperaRespuesta()
    {
        arrancar(5s, 250ms);
        PcPrueba pc(m_s->base, kAna, m_s->tokenAna);
        ClienteCrudo c(m_s->base);
        // The order's answer takes longer than the idle limit; that is not idling.
        const QByteArray cuerpo(R"({"accion":"hola"})");
        c.socket.write("POST /admin/orden HTTP/1.1\r\nHost: x\r\nX-Moxel-Admin: " + kSecreto
                       + "\r\nContent-Length: " + QByteArray::number(cuerpo.size()) + "\r\n\r\n" + cuerpo);
        QCOMPARE(c.estado(), 504);
        QVERIFY(!c.cerrado);
        QElapsedTimer reloj;
        reloj.start();
        QVERIFY(esperarHasta([&] { return c.cerrado; }, 2000));
        QVERIFY2(reloj.elapsed() >= 180, qPrintable(QString::number(reloj.elapsed())));
        // The PC's WebSocket is not an idle HTTP connection.
        QVERIFY(pc.abierto());
    }

    void conexionesLimitadas()
    {
        arrancar(5s, 5s, 3);
        std::vector<std::unique_ptr<ClienteCrudo>> abiertos;
        for (int i = 0; i < 3; ++i) {
            abiertos.push_back(std::make_unique<ClienteCrudo>(m_s->base));
            QVERIFY(esperarHasta([&] { return m_s->servidor->conexiones() == i + 1; }));
        }
        ClienteCrudo de_mas(m_s->base);
        QCOMPARE(de_mas.estado(), 503);
        QVERIFY(esperarHasta([&] { return de_mas.cerrado; }));

        abiertos.front()->socket.abort();
        QVERIFY(esperarHasta([&] { return m_s->servidor->conexiones() == 2; }));
        ClienteCrudo otro(m_s->base);
        const QByteArray cuerpo(R"({"device":"c0de"})");
        otro.socket.write(
            pedido("/vinculo/estado", "Content-Length: " + QByteArray::number(cuerpo.size()) + "\r\n", cuerpo));
        QCOMPARE(otro.estado(), 200);
    }

    void cuerpoLentoSeCorta_data()
    {
        QTest::addColumn<QByteArray>("cabeceras");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::newRow("json") << pedido("/vinculo/entrar", "Content-Length: 300\r\n") << QByteArray(300, ' ');
        // A song on its way to the card, from a linked PC: what arrived is not kept.
        QTest::newRow("subida") << QByteArray("POST /musica/sd/subir?device=moxel-00c0de&nombre=Lenta HTTP/1.1\r\n"
                                              "Host: x\r\nAuthorization: Bearer TOKEN\r\nContent-Length: 300\r\n\r\n")
                                << TarjetaMusica::wav(440, 0.1).left(300);
    }

    void cuerpoLentoSeCorta()
    {
        QFETCH(QByteArray, cabeceras);
        QFETCH(QByteArray, cuerpo);
        // 200 ms plus 300 bytes at 1000 bytes/s: the body has half a second.
        arrancar(5s, 5s, 256, 200ms, 1000);
        ClienteCrudo c(m_s->base);
        QElapsedTimer reloj;
        reloj.start();
        c.socket.write(cabeceras.replace("TOKEN", m_s->tokenAna));
        // A byte every 40 ms keeps it from being idle, but 25 bytes a second is too slow.
        for (int i = 0; i < cuerpo.size() && !c.cerrado && reloj.elapsed() < 3000; ++i) {
            c.socket.write(cuerpo.mid(i, 1));
            esperarHasta([&] { return c.cerrado; }, 40);
        }
        QVERIFY(c.cerrado);
        // Qt's coarse timers may fire a little early, more so on a busy machine.
        QVERIFY2(reloj.elapsed() >= 450, qPrintable(QString::number(reloj.elapsed())));
        QVERIFY(c.recibido.isEmpty());
        QVERIFY(esperarHasta([this] { return m_s->servidor->conexiones() == 0; }));
        QCOMPARE(m_s->servidor->tarjeta().cola(kAna).entryList(QDir::Files), QStringList());
    }

    void cuerpoLentoCedeSuLugar()
    {
        arrancar(5s, 5s, 4);
        // The table fills with bodies that arrive a byte at a time.
        std::vector<std::unique_ptr<ClienteCrudo>> lentos;
        for (int i = 0; i < 3; ++i) {
            lentos.push_back(std::make_unique<ClienteCrudo>(m_s->base));
            lentos.back()->socket.write(pedido("/vinculo/entrar", "Content-Length: 1000\r\n", "{"));
            QVERIFY(esperarHasta([&] { return lentos.back()->socket.bytesToWrite() == 0; }));
        }
        // One answered request after them: the service has read what they sent by then.
        const QByteArray cuerpo(R"({"device":"c0de"})");
        const QByteArray estado =
            pedido("/vinculo/estado", "Content-Length: " + QByteArray::number(cuerpo.size()) + "\r\n", cuerpo);
        ClienteCrudo otro(m_s->base);
        otro.socket.write(estado);
        QCOMPARE(otro.estado(), 200);
        QCOMPARE(m_s->servidor->conexiones(), 4);
        // A body is behind its rate only once some time has passed since it began, on the
        // reader's own monotonic clock. Waiting longer only puts it further behind (the body
        // deadline is seconds away), so this cannot pass or fail by chance.
        QTest::qWait(50);
        // A fresh client is answered: the oldest slow body makes room for it.
        ClienteCrudo nuevo(m_s->base);
        nuevo.socket.write(estado);
        QCOMPARE(nuevo.estado(), 200);
        QVERIFY(esperarHasta([&] { return lentos.at(0)->cerrado; }));
        QVERIFY(!lentos.at(1)->cerrado && !lentos.at(2)->cerrado);
        QVERIFY(esperarHasta([this] { return m_s->servidor->conexiones() == 4; }));
        // Idle connections are not slow bodies: a full table of them still refuses.
        lentos.clear();
        QVERIFY(esperarHasta([this] { return m_s->servidor->conexiones() == 2; }));
        ClienteCrudo a(m_s->base), b(m_s->base);
        QVERIFY(esperarHasta([this] { return m_s->servidor->conexiones() == 4; }));
        ClienteCrudo de_mas(m_s->base);
        QCOMPARE(de_mas.estado(), 503);
    }

    void enlacesTerminadosLiberanSuLugar_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("aceptado");
        QTest::addColumn<bool>("abrupto");
        QTest::newRow("token-malo") << kAna << "inventado" << false << false;
        QTest::newRow("sin-token") << kAna << "" << false << false;
        QTest::newRow("robot-desconocido") << "moxel-abcdef"
                                           << "ana" << false << false;
        QTest::newRow("aceptado-y-cerrado") << kAna << "ana" << true << false;
        QTest::newRow("aceptado-y-abortado") << kAna << "ana" << true << true;
    }

    void enlacesTerminadosLiberanSuLugar()
    {
        QFETCH(QString, device);
        QFETCH(QString, token);
        QFETCH(bool, aceptado);
        QFETCH(bool, abrupto);
        arrancar(5s, 5s, 4);
        // A live link of another robot stays through it all and keeps its slot.
        PcPrueba vivo(m_s->base, kBea, m_s->tokenBea);
        QVERIFY(vivo.abierto());
        QVERIFY(esperarHasta([this] { return m_s->servidor->conexiones() == 1; }));
        const QByteArray t = token.toLatin1().replace("ana", m_s->tokenAna);
        // Twice the table: each attempt that ended must have given its slot back.
        for (int i = 0; i < 8; ++i) {
            auto pc = std::make_unique<PcPrueba>(m_s->base, device, t);
            QCOMPARE(pc->abierto(), aceptado);
            if (aceptado) {
                if (abrupto)
                    pc->socket.abort();
                else
                    pc->socket.close();
                QVERIFY(esperarHasta([&] { return pc->cerrado; }));
            }
            QVERIFY2(esperarHasta([this] { return m_s->servidor->conexiones() == 1; }),
                     qPrintable(QStringLiteral("intento %1: %2 conexiones").arg(i).arg(m_s->servidor->conexiones())));
        }
        QCOMPARE(m_s->servidor->enlace().robots(), QStringList{kBea});
        // A fresh client is answered, and the live link still works both ways.
        const QByteArray cuerpo(R"({"device":"c0de"})");
        ClienteCrudo otro(m_s->base);
        otro.socket.write(
            pedido("/vinculo/estado", "Content-Length: " + QByteArray::number(cuerpo.size()) + "\r\n", cuerpo));
        QCOMPARE(otro.estado(), 200);
        QVERIFY(vivo.abierto());
    }

    void apretonFallidoLiberaSuLugar_data()
    {
        QTest::addColumn<QByteArray>("cabeceras");
        // The route lets these through; the WebSocket handshake then fails.
        QTest::newRow("sin-clave") << QByteArray();
        QTest::newRow("version-vieja") << QByteArray("Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                                                     "Sec-WebSocket-Version: 8\r\n");
    }

    void apretonFallidoLiberaSuLugar()
    {
        QFETCH(QByteArray, cabeceras);
        arrancar(5s, 5s, 4);
        for (int i = 0; i < 8; ++i) {
            ClienteCrudo c(m_s->base);
            c.socket.write("GET /pc/link?device=" + kAna.toLatin1()
                           + " HTTP/1.1\r\nHost: x\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                             "Authorization: Bearer "
                           + m_s->tokenAna + "\r\n" + cabeceras + "\r\n");
            QVERIFY(esperarHasta([&] { return c.cerrado; }));
            QVERIFY2(esperarHasta([this] { return m_s->servidor->conexiones() == 0; }),
                     qPrintable(QStringLiteral("intento %1: %2 conexiones").arg(i).arg(m_s->servidor->conexiones())));
        }
        QVERIFY(m_s->servidor->enlace().robots().isEmpty());
        const QByteArray cuerpo(R"({"device":"c0de"})");
        ClienteCrudo otro(m_s->base);
        otro.socket.write(
            pedido("/vinculo/estado", "Content-Length: " + QByteArray::number(cuerpo.size()) + "\r\n", cuerpo));
        QCOMPARE(otro.estado(), 200);
    }

    void datosSoloDelUsuario()
    {
        QTemporaryDir dir;
        const QString carpeta = dir.filePath(QStringLiteral("datos"));
        const mode_t antes = umask(0);
        QString error;
        const bool lista = Admin::prepararCarpeta(carpeta, &error);
        Almacen almacen;
        const bool abierto = almacen.abrir(carpeta + QStringLiteral("/moxel.db"));
        const bool escrito = almacen.agregarRobot(QStringLiteral("moxel-abcdef"), QStringLiteral("Moxel"));
        umask(antes);
        QVERIFY2(lista, qPrintable(error));
        QVERIFY(abierto && escrito);
        const auto modo = [](const QString &ruta) {
            struct stat s
            {};
            return ::stat(ruta.toLocal8Bit().constData(), &s) == 0 ? int(s.st_mode & 0777) : -1;
        };
        QCOMPARE(modo(carpeta), 0700);
        QCOMPARE(modo(carpeta + QStringLiteral("/moxel.db")), 0600);
        QCOMPARE(modo(carpeta + QStringLiteral("/moxel.db-wal")), 0600);

        // A folder and file left open by an older version are closed up again.
        QVERIFY(QFile::setPermissions(carpeta, QFileDevice::Permissions(0x7777)));
        QVERIFY(QFile::setPermissions(carpeta + QStringLiteral("/moxel.db"), QFileDevice::Permissions(0x6666)));
        QVERIFY(Admin::prepararCarpeta(carpeta, &error));
        Almacen otra;
        QVERIFY(otra.abrir(carpeta + QStringLiteral("/moxel.db")));
        QCOMPARE(modo(carpeta), 0700);
        QCOMPARE(modo(carpeta + QStringLiteral("/moxel.db")), 0600);
    }
};

QTEST_GUILESS_MAIN(TestLimitesHttp)
#include "test_limites_http.moc"
