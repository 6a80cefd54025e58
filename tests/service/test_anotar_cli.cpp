#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The real binary: `moxel_service anotar` stores a movement as if it had been said to the
// robot, and the robot's PC reads it with the microphone mark.
class TestAnotarCli : public QObject
{
    Q_OBJECT

private:
    struct Salida
    {
        int codigo = -1;
        QByteArray out;
        QByteArray err;
    };

    QTemporaryDir m_datos;
    QProcess m_servicio;
    quint16 m_puerto = 0;
    QNetworkAccessManager m_red;

    Salida anotar(const QStringList &args)
    {
        QProcess p;
        p.start(QStringLiteral(MOXEL_SERVICE_BIN),
                QStringList{"anotar", "--puerto", QString::number(m_puerto), "--datos", m_datos.path()} + args);
        if (!QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 20000))
            p.kill();
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
                p.readAllStandardError()};
    }

    QJsonObject pedir(const QString &ruta, const QByteArray &cuerpo, const QByteArray &token)
    {
        QNetworkRequest pedido(QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(m_puerto).arg(ruta)));
        pedido.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        if (!token.isEmpty())
            pedido.setRawHeader("Authorization", "Bearer " + token);
        std::unique_ptr<QNetworkReply> r(cuerpo.isEmpty() ? m_red.get(pedido) : m_red.post(pedido, cuerpo));
        if (!QTest::qWaitFor([&] { return r->isFinished(); }, 10000))
            return {};
        return QJsonDocument::fromJson(r->readAll()).object();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_datos.isValid());
        m_red.setProxy(QNetworkProxy::NoProxy);
        m_servicio.start(QStringLiteral(MOXEL_SERVICE_BIN), {"--puerto", "0", "--demo", "--datos", m_datos.path()});
        static const QRegularExpression listo(QStringLiteral("escuchando en http://127\\.0\\.0\\.1:(\\d+)"));
        QByteArray salida;
        while (m_puerto == 0 && m_servicio.waitForReadyRead(10000)) {
            salida += m_servicio.readAllStandardOutput();
            m_puerto = static_cast<quint16>(listo.match(QString::fromUtf8(salida)).captured(1).toUInt());
        }
        QVERIFY2(m_puerto != 0, m_servicio.readAllStandardError().constData());
    }

    void cleanupTestCase()
    {
        m_servicio.terminate();
        if (!m_servicio.waitForFinished(3000))
            m_servicio.kill();
    }

    void anotaPorVozYSeVe()
    {
        const QString ayer = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
        const Salida s = anotar(
            {"--robot", "moxel-00c0de", "--fecha", ayer + "T13:15", "gasto", "18000", "comida", "Almuerzo con Ana"});
        QCOMPARE(s.codigo, 0);
        QVERIFY(s.out.endsWith('\n'));
        QCOMPARE(s.out.count('\n'), 1);
        const QJsonObject impreso = QJsonDocument::fromJson(s.out).object();
        const QString id = impreso.value("id").toString();
        QVERIFY(!id.isEmpty());
        QCOMPARE(impreso.value("fuente").toString(), QStringLiteral("voz"));
        QCOMPARE(impreso.value("monto").toInteger(), 18000);
        QCOMPARE(impreso.value("tipo").toString(), QStringLiteral("gasto"));
        QCOMPARE(impreso.value("categoria").toString(), QStringLiteral("comida"));
        QCOMPARE(impreso.value("ts").toInteger(),
                 QDateTime::fromString(ayer + "T13:15", Qt::ISODate).toSecsSinceEpoch());

        const QByteArray token = pedir("vinculo/entrar", R"({"device":"moxel-00c0de","pin":"481516"})", {})
                                     .value("token")
                                     .toString()
                                     .toLatin1();
        QVERIFY(!token.isEmpty());
        const QJsonArray movs =
            pedir("finanzas/periodo?device=moxel-00c0de&p=dia&off=-1", {}, token).value("movs").toArray();
        bool visto = false;
        for (const QJsonValue v : movs)
            visto = visto || v.toObject() == impreso;
        QVERIFY(visto);
    }

    void fallos_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("faltan datos") << QStringList{"--robot", "c0de", "gasto", "18000"} << "uso";
        QTest::newRow("monto con decimales")
            << QStringList{"--robot", "c0de", "gasto", "12.5", "comida"} << "el monto debe ser";
        QTest::newRow("monto cero") << QStringList{"--robot", "c0de", "gasto", "0", "comida"} << "el monto debe ser";
        QTest::newRow("otro tipo") << QStringList{"--robot", "c0de", "prestamo", "100", "comida"} << "el tipo";
        QTest::newRow("sin categoria") << QStringList{"--robot", "c0de", "gasto", "100", ""} << "la categoría";
        QTest::newRow("antes de 2020") << QStringList{"--robot", "c0de", "--fecha", "2019-12-31",
                                                      "gasto",   "100",  "comida"}
                                       << "la fecha";
        QTest::newRow("fecha rota") << QStringList{"--robot", "c0de", "--fecha", "ayer", "gasto", "100", "comida"}
                                    << "fecha no válida";
        QTest::newRow("robot desconocido") << QStringList{"--robot", "beef", "gasto", "100", "comida"} << "no existe";
        QTest::newRow("sin robot") << QStringList{"gasto", "100", "comida"} << "--robot";
    }
    void fallos()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, mensaje);
        const Salida s = anotar(args);
        QCOMPARE(s.codigo, 1);
        QVERIFY2(QString::fromUtf8(s.err).contains(mensaje), s.err.constData());
        QVERIFY(s.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAnotarCli)
#include "test_anotar_cli.moc"
