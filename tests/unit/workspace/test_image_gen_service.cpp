#include "link/moxel_http.h"
#include "workspace/image_gen_service.h"

#include "servidor_falso.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

const QByteArray kPng = QByteArray("\x89PNG\r\n\x1a\n", 8) + "resto";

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

    void disponible_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("tipo");
        QTest::addColumn<bool>("si");
        QTest::newRow("200 json") << 200 << QByteArray("application/json") << true;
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
        QCOMPARE(m_servidor->pedidos.size(), 1);
        const ServidorFalso::Pedido &p = m_servidor->pedidos.first();
        QCOMPARE(p.metodo, QByteArray("GET"));
        QCOMPARE(p.ruta, QByteArray("/ai/image/health"));
        QVERIFY(!p.cabeceras.contains("authorization"));
    }

    void sinServicioNoHay()
    {
        moxel_http::configurar({u"http://127.0.0.1:9"_s, {}});
        QVERIFY(!QCoro::waitFor(ImageGenService::disponible()));
    }

    void generar_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<bool>("ok");
        QTest::newRow("png") << 200 << kPng << true;
        QTest::newRow("200 sin png") << 200 << QByteArray("{\"ok\":true}") << false;
        QTest::newRow("502") << 502 << QByteArray("{}") << false;
    }
    void generar()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, cuerpo);
        QFETCH(bool, ok);
        m_servidor->responder = [&](const ServidorFalso::Pedido &) { return ServidorFalso::Guion{status, cuerpo}; };
        if (status != 200)
            QTest::ignoreMessage(QtDebugMsg, qPrintable(u"imagen: HTTP %1"_s.arg(status)));
        const DocGenerado g = QCoro::waitFor(ImageGenService::generar(u"un gato \"azul\""_s));
        QCOMPARE(g.ok(), ok);
        QCOMPARE(g.bytes, ok ? kPng : QByteArray());
        if (!ok)
            QCOMPARE(g.error, u"Necesita un modelo de imagen conectado al server de Moxel. Todavía no hay ninguno."_s);
        const ServidorFalso::Pedido &p = m_servidor->pedidos.first();
        QCOMPARE(p.metodo, QByteArray("POST"));
        QCOMPARE(p.ruta, QByteArray("/ai/image"));
        QCOMPARE(p.cabeceras.value("content-type"), QByteArray("application/json"));
        QVERIFY(!p.cabeceras.contains("authorization"));
        QCOMPARE(QJsonDocument::fromJson(p.cuerpo).object(),
                 (QJsonObject{{u"prompt"_s, u"un gato \"azul\""_s}, {u"device"_s, QString()}}));
    }
};

QTEST_GUILESS_MAIN(TestImageGenService)
#include "test_image_gen_service.moc"
