/*
 * Runs ImageGenService against a local fake HTTP server and, for the deadlines, a fake clock. The
 * service is used through static functions and keeps its health answer between calls, so init()
 * points moxel_http at a new server and then calls _olvidar() to give each test a clean start.
 * Tests set responder to decide the reply, wait for the coroutine and then read pedidos to see
 * what was really sent.
 */
#include "link/moxel_http.h"
#include "workspace/image_gen_service.h"

#include "reloj_falso.h"
#include "servidor_falso.h"

#include <QBuffer>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTest>

#include <optional>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// A whole 1×1 PNG, as a model draws it.
QByteArray pngChico()
{
    QImage imagen(1, 1, QImage::Format_ARGB32);
    imagen.fill(Qt::red);
    QByteArray bytes;
    QBuffer salida(&bytes);
    salida.open(QIODevice::WriteOnly);
    imagen.save(&salida, "PNG");
    return bytes;
}
// Built once before main() runs, which works because QImage writes PNG without an application
// object. The data rows and pngDe() share it.
const QByteArray kPng = pngChico();

// A whole PNG followed by padding up to `tamano` bytes (readers stop at its end).
QByteArray pngDe(qint64 tamano) { return kPng + QByteArray(tamano - kPng.size(), 'x'); }

} // namespace

class TestImageGenService : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServidorFalso> m_servidor;

private Q_SLOTS:
    void init()
    {
        m_servidor = std::make_unique<ServidorFalso>();
        moxel_http::configurar({m_servidor->base(), {}});
        ImageGenService::_olvidar();
    }
    // The clock is a local variable of plazos(), so the service must let go of its pointer before
    // another test runs. cleanup() also runs when a check has failed halfway.
    void cleanup() { ImageGenService::_usarReloj(nullptr); }

    void disponible_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("tipo");
        QTest::addColumn<bool>("si");
        QTest::newRow("200 json") << 200 << QByteArray("application/json") << true;
        // A captive portal answers any address with its own page and status 200, so the content
        // type has to be checked as well as the status.
        QTest::newRow("200 página de un portal") << 200 << QByteArray("text/html; charset=utf-8") << false;
        QTest::newRow("503") << 503 << QByteArray("application/json") << false;
    }
    void disponible()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, tipo);
        QFETCH(bool, si);
        m_servidor->responder = [&](const ServidorFalso::Pedido &) {
            ServidorFalso::Guion g;
            g.status = status;
            g.tipo = tipo;
            return g;
        };
        QCOMPARE(QCoro::waitFor(ImageGenService::disponible()), si);
        // Remembered for the run: no second request.
        QCOMPARE(QCoro::waitFor(ImageGenService::disponible()), si);
        // Both calls above must add up to one request. The 503 row shows that a negative answer is
        // kept too.
        QCOMPARE(m_servidor->pedidos.size(), 1);
        const ServidorFalso::Pedido &p = m_servidor->pedidos.first();
        QCOMPARE(p.metodo, QByteArray("GET"));
        QCOMPARE(p.ruta, QByteArray("/ai/image/health"));
        QVERIFY(!p.cabeceras.contains("authorization"));
    }

    void sinServicioNoHay()
    {
        // Replaces the address set by init() with a local port where no server is expected, so the
        // connection itself fails. That must count as not available.
        moxel_http::configurar({u"http://127.0.0.1:9"_s, {}});
        QVERIFY(!QCoro::waitFor(ImageGenService::disponible()));
    }

    void generar_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("error");
        QTest::newRow("png") << 200 << kPng << true << QString();
        QTest::newRow("200 sin png") << 200 << QByteArray("{\"ok\":true}") << false << kImagenFallo;
        // A PNG ends with the 12 bytes of its IEND chunk. Without them the signature and the
        // pixels are still there, so looking at the start of the file would not be enough.
        QTest::newRow("png cortado") << 200 << kPng.left(kPng.size() - 12) << false << kImagenFallo;
        QTest::newRow("502") << 502 << QByteArray(R"({"error":"generador"})") << false << kImagenFallo;
        // Two rows share status 503 and differ only in the error field of the body, which
        // therefore has to choose the message.
        QTest::newRow("503 ocupado") << 503 << QByteArray(R"({"error":"ocupado"})") << false << kImagenOcupada;
        QTest::newRow("503 sin modelo") << 503 << QByteArray(R"({"error":"sin_modelo"})") << false << kSinModeloImagen;
        QTest::newRow("504") << 504 << QByteArray(R"({"error":"tiempo"})") << false << kImagenTardo;
        QTest::newRow("404") << 404 << QByteArray(R"({"error":"ruta"})") << false << kSinModeloImagen;
        // The limit is inclusive: exactly kImagenMaxima bytes pass, and one more in the next row
        // is refused.
        QTest::newRow("32 MiB justos") << 200 << pngDe(ImageGenService::kImagenMaxima) << true << QString();
        QTest::newRow("un byte más") << 200 << pngDe(ImageGenService::kImagenMaxima + 1) << false << kImagenFallo;
    }
    void generar()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, cuerpo);
        QFETCH(bool, ok);
        QFETCH(QString, error);
        m_servidor->responder = [&](const ServidorFalso::Pedido &) { return ServidorFalso::Guion{status, cuerpo}; };
        const bool grande = cuerpo.size() > ImageGenService::kImagenMaxima;
        // ignoreMessage also fails the test if the message never comes, so these lines check the
        // logging too. An answer over the limit is reported as HTTP 0 although the server sent
        // 200. A 200 whose body is no PNG is expected to log nothing here.
        if (grande)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"^moxel_http: answer larger than"_s));
        if (status != 200 || grande)
            QTest::ignoreMessage(QtDebugMsg, qPrintable(u"imagen: HTTP %1"_s.arg(grande ? 0 : status)));
        const DocGenerado g = QCoro::waitFor(ImageGenService::generar(u"un gato \"azul\""_s));
        QCOMPARE(g.ok(), ok);
        // On failure no bytes may be handed over, not even those of the truncated image.
        QCOMPARE(g.bytes.size(), ok ? cuerpo.size() : 0);
        QCOMPARE(g.error, error);
        const ServidorFalso::Pedido &p = m_servidor->pedidos.first();
        QCOMPARE(p.metodo, QByteArray("POST"));
        QCOMPARE(p.ruta, QByteArray("/ai/image"));
        QCOMPARE(p.cabeceras.value("content-type"), QByteArray("application/json"));
        QVERIFY(!p.cabeceras.contains("authorization"));
        // Compares parsed objects, so key order and spacing do not matter. The quotes in the
        // prompt show that it is escaped properly.
        QCOMPARE(QJsonDocument::fromJson(p.cuerpo).object(),
                 (QJsonObject{{u"prompt"_s, u"un gato \"azul\""_s}, {u"device"_s, QString()}}));
    }

    // The model's silence ends at each deadline, on the injected clock; the health answer
    // that never came counts as "no model" for the rest of the run.
    void plazos_data()
    {
        QTest::addColumn<bool>("salud");
        QTest::addColumn<qint64>("plazo");
        QTest::newRow("salud") << true << qint64(4000);
        QTest::newRow("imagen") << false << qint64(90000);
    }
    void plazos()
    {
        QFETCH(bool, salud);
        QFETCH(qint64, plazo);
        // Declared before the tasks, so it is destroyed after them and outlives any wait they
        // still hold.
        RelojFalso reloj;
        ImageGenService::_usarReloj(&reloj);
        m_servidor->responder = [](const ServidorFalso::Pedido &) { return ServidorFalso::Guion{.callar = true}; };
        if (!salud)
            QTest::ignoreMessage(QtDebugMsg, "imagen: HTTP 0");
        // A QCoro task starts running as soon as it is created. The optionals let each row start
        // only its own request.
        std::optional<QCoro::Task<bool>> disponible;
        std::optional<QCoro::Task<DocGenerado>> imagen;
        if (salud)
            disponible.emplace(ImageGenService::disponible());
        else
            imagen.emplace(ImageGenService::generar(u"un gato"_s));
        // Runs the event loop until the request has reached the server. The clock must not move
        // before that, or the test would not be measuring a silent server.
        QTRY_COMPARE(m_servidor->pedidos.size(), 1);
        QCOMPARE(reloj.esperas(), QList<qint64>{plazo});
        // For the health row this stops at 3999 ms, where the task must still be waiting. The
        // single millisecond after it reaches 4000 and ends the wait.
        reloj.avanzar(std::chrono::milliseconds(plazo - 1));
        QVERIFY(!(salud ? disponible->isReady() : imagen->isReady()));
        reloj.avanzar(1ms);
        if (salud) {
            // The task can only be moved, hence std::move. The second question is then answered at
            // once, and the count stays at one request.
            QVERIFY(!QCoro::waitFor(std::move(*disponible)));
            QVERIFY(!QCoro::waitFor(ImageGenService::disponible()));
            QCOMPARE(m_servidor->pedidos.size(), 1);
        } else {
            QCOMPARE(QCoro::waitFor(std::move(*imagen)).error, kImagenTardo);
        }
    }
};

QTEST_GUILESS_MAIN(TestImageGenService)
#include "test_image_gen_service.moc"
