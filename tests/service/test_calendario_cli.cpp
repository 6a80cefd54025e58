#include "servicio_local.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTest>

#include <memory>

// The real binary: `moxel_service calendario` stores an event that the robot's PC then
// reads from "/gcal/agenda".
class TestCalendarioCli : public QObject
{
    Q_OBJECT

private:
    using Salida = ServicioLocal::Salida;

    std::unique_ptr<ServicioLocal> m_servicio;
    quint16 m_puerto = 0;
    QNetworkAccessManager m_red;

    Salida calendario(const QStringList &args) { return m_servicio->comando(QStringLiteral("calendario"), args); }

    QJsonObject pedir(const QByteArray &metodo, const QString &ruta, const QByteArray &cuerpo, const QByteArray &token)
    {
        QNetworkRequest pedido(QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(m_puerto).arg(ruta)));
        pedido.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        if (!token.isEmpty())
            pedido.setRawHeader("Authorization", "Bearer " + token);
        std::unique_ptr<QNetworkReply> r(m_red.sendCustomRequest(pedido, metodo, cuerpo));
        if (!QTest::qWaitFor([&] { return r->isFinished(); }, 10000))
            return {};
        return QJsonDocument::fromJson(r->readAll()).object();
    }

private slots:
    void initTestCase()
    {
        m_red.setProxy(QNetworkProxy::NoProxy);
        m_servicio = std::make_unique<ServicioLocal>();
        QVERIFY(m_servicio->listo());
        m_puerto = m_servicio->puerto();
    }

    void cleanupTestCase() { m_servicio.reset(); }

    void guardaYSeVe()
    {
        const Salida s = calendario({"--robot", "moxel-00c0de", R"({"title":"Dentista","startMs":1773230400000})"});
        QCOMPARE(s.codigo, 0);
        QVERIFY(s.out.endsWith('\n'));
        QCOMPARE(s.out.count('\n'), 1);
        const QJsonObject impreso = QJsonDocument::fromJson(s.out).object();
        const QString id = impreso.value("id").toString();
        QVERIFY(!id.isEmpty());
        QCOMPARE(impreso.value("prov").toString(), QStringLiteral("moxel"));

        const QByteArray token = pedir("POST", "vinculo/entrar", R"({"device":"moxel-00c0de","pin":"481516"})", {})
                                     .value("token")
                                     .toString()
                                     .toLatin1();
        QVERIFY(!token.isEmpty());
        const QJsonArray eventos = pedir("GET", "gcal/agenda?device=moxel-00c0de", {}, token).value("events").toArray();
        bool visto = false;
        for (const QJsonValue v : eventos)
            visto = visto || (v.toObject().value("id").toString() == id && v.toObject().value("title") == "Dentista");
        QVERIFY(visto);
    }

    void fallos_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("sin robot") << QStringList{R"({"title":"x","startMs":1})"} << "uso";
        QTest::newRow("robot desconocido")
            << QStringList{"--robot", "beef", R"({"title":"x","startMs":1})"} << "no existe";
        QTest::newRow("json roto") << QStringList{"--robot", "c0de", "{roto"} << "EVENTO-JSON";
        QTest::newRow("sin inicio") << QStringList{"--robot", "c0de", R"({"title":"x"})"} << "startMs";
        QTest::newRow("fin antes") << QStringList{"--robot", "c0de", R"({"title":"x","startMs":10,"endMs":5})"}
                                   << "endMs";
    }
    void fallos()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, mensaje);
        const Salida s = calendario(args);
        QVERIFY(s.codigo != 0);
        QVERIFY2(QString::fromUtf8(s.err).contains(mensaje), s.err.constData());
        QVERIFY(s.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCalendarioCli)
#include "test_calendario_cli.moc"
