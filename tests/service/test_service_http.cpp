/*
 * Checks how the service answers requests sent over real loopback HTTP: bodies that are not JSON
 * objects, missing or wrong tokens, and robots that do not exist. One store and one server serve
 * the whole run; initTestCase seeds the demo robots and fills m_base, so no request can be built
 * before it. The tests send through enviar, which reduces a reply to status, content type and JSON
 * object for comparison.
 */
#include "almacen/almacen.h"
#include "http/servidor.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The HTTP layer only: the service runs in this process on a free loopback port.
class TestServiceHttp : public QObject
{
    Q_OBJECT

private:
    struct Recibido
    {
        int estado = 0;
        QByteArray tipo;
        QJsonObject cuerpo;
    };

    // Members are destroyed in reverse order: the server goes before the store it was given, and
    // the directory that holds the database goes last.
    QTemporaryDir m_dir;
    std::unique_ptr<Almacen> m_almacen;
    std::unique_ptr<Servidor> m_servidor;
    QNetworkAccessManager m_red;
    QUrl m_base;

    // The event loop keeps turning while the reply is pending, for ten seconds at most. After a
    // timeout estado stays 0, which matches no expected status, and a body that is not a JSON
    // object gives an empty cuerpo.
    Recibido enviar(const QByteArray &metodo, const QString &ruta, const QByteArray &cuerpo = {},
                    const QByteArray &autorizacion = {})
    {
        QNetworkRequest pedido(m_base.resolved(QUrl(ruta)));
        pedido.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        if (!autorizacion.isEmpty())
            pedido.setRawHeader("Authorization", autorizacion);
        std::unique_ptr<QNetworkReply> r(m_red.sendCustomRequest(pedido, metodo, cuerpo));
        if (!QTest::qWaitFor([&] { return r->isFinished(); }, 10000))
            return {};
        return {r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                r->header(QNetworkRequest::ContentTypeHeader).toByteArray(),
                QJsonDocument::fromJson(r->readAll()).object()};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // A developer's http_proxy must not swallow loopback requests.
        m_red.setProxy(QNetworkProxy::NoProxy);
        m_almacen = std::make_unique<Almacen>();
        QVERIFY(m_almacen->abrir(m_dir.filePath(QStringLiteral("moxel.db"))));
        Vinculacion::Opciones o;
        o.hashRapido = true;
        m_servidor = std::make_unique<Servidor>(*m_almacen, o);
        QVERIFY(m_servidor->vinculacion().sembrarDemo());
        // Port 0 asks the system for a free port, so parallel runs do not collide. The port that
        // comes back goes into m_base; 0 there means that listening failed.
        const quint16 puerto = m_servidor->escuchar(QHostAddress::LocalHost, 0);
        QVERIFY(puerto != 0);
        m_base = QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(puerto));
    }

    // Empty, list, text and cut-off input all lack a top-level object, so they share one answer.
    void cuerpoQueNoEsObjeto_data()
    {
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::newRow("vacio") << QByteArray();
        QTest::newRow("lista") << QByteArray(R"(["moxel-00c0de"])");
        QTest::newRow("texto") << QByteArray(R"("moxel-00c0de")");
        QTest::newRow("roto") << QByteArray(R"({"device":)");
    }

    void cuerpoQueNoEsObjeto()
    {
        QFETCH(QByteArray, cuerpo);
        const Recibido r = enviar("POST", QStringLiteral("vinculo/estado"), cuerpo);
        QCOMPARE(r.estado, 400);
        QCOMPARE(r.tipo, QByteArray("application/json"));
        QCOMPARE(r.cuerpo, (QJsonObject{{"error", "json"}}));
    }

    void configPideToken()
    {
        const QString ruta = QStringLiteral("device/config?device=moxel-00c0de");
        Recibido r = enviar("GET", ruta);
        QCOMPARE(r.estado, 401);
        QCOMPARE(r.cuerpo, (QJsonObject{{"error", "token"}}));
        QCOMPARE(enviar("GET", ruta, {}, "Bearer inventado").estado, 401);

        r = enviar("POST", QStringLiteral("vinculo/entrar"), R"({"device":"C0DE","pin":"481516"})");
        QCOMPARE(r.estado, 200);
        const QByteArray token = r.cuerpo.value("token").toString().toLatin1();
        QVERIFY(!token.isEmpty());

        // The header may carry several tokens split by commas; one that fits the robot is enough,
        // even behind a wrong one.
        r = enviar("GET", ruta, {}, "Bearer otro," + token);
        QCOMPARE(r.estado, 200);
        QCOMPARE(r.tipo, QByteArray("application/json"));
        QCOMPARE(r.cuerpo, (QJsonObject{{"ok", true}, {"city", ""}, {"country", "colombia"}}));

        // The token belongs to Ana's robot only.
        QCOMPARE(enviar("GET", QStringLiteral("device/config?device=moxel-00d9b4"), {}, "Bearer " + token).estado, 401);
        // A robot that does not exist gives 404 even with a real token, unlike the 401 for
        // somebody else's robot.
        QCOMPARE(enviar("GET", QStringLiteral("device/config?device=moxel-abcdef"), {}, "Bearer " + token).estado, 404);
    }
};

QTEST_GUILESS_MAIN(TestServiceHttp)
#include "test_service_http.moc"
