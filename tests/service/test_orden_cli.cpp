#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QWebSocket>

#include <memory>

// The real binary: a running service and its `orden` subcommand as a script uses them.
class TestOrdenCli : public QObject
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

    // Runs without blocking this event loop, so a PC living in this process can answer.
    static Salida orden(const QStringList &args)
    {
        QProcess p;
        p.start(QStringLiteral(MOXEL_SERVICE_BIN), QStringList{QStringLiteral("orden")} + args);
        if (!QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 20000))
            p.kill();
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
                p.readAllStandardError()};
    }

    QStringList destino() const
    {
        return {QStringLiteral("--puerto"), QString::number(m_puerto), QStringLiteral("--datos"), m_datos.path()};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_datos.isValid());
        m_servicio.start(QStringLiteral(MOXEL_SERVICE_BIN),
                         {QStringLiteral("--puerto"), QStringLiteral("0"), QStringLiteral("--demo"),
                          QStringLiteral("--datos"), m_datos.path(), QStringLiteral("--espera-orden"),
                          QStringLiteral("0.5")});
        static const QRegularExpression listo(QStringLiteral("escuchando en http://127\\.0\\.0\\.1:(\\d+)"));
        QByteArray salida;
        while (m_puerto == 0 && m_servicio.waitForReadyRead(10000)) {
            salida += m_servicio.readAllStandardOutput();
            m_puerto = static_cast<quint16>(listo.match(QString::fromUtf8(salida)).captured(1).toUInt());
        }
        QVERIFY2(m_puerto != 0, m_servicio.readAllStandardError().constData());
        const QFile secreto(QDir(m_datos.path()).filePath(QStringLiteral("admin-secreto")));
        QVERIFY(secreto.exists());
        QCOMPARE(secreto.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
    }

    void cleanupTestCase()
    {
        m_servicio.terminate();
        if (!m_servicio.waitForFinished(3000))
            m_servicio.kill();
    }

    void fallos_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("sin-pc") << QStringList{"hola", "{}"} << 2 << "ningún PC";
        QTest::newRow("sin-pc-robot-nombrado") << QStringList{"--robot", "c0de", "hola"} << 2 << "ningún PC";
        QTest::newRow("robot-desconocido") << QStringList{"--robot", "beef", "hola"} << 1 << "no existe";
        QTest::newRow("args-rotos") << QStringList{"hola", "{roto"} << 1 << "ARGS-JSON";
        QTest::newRow("args-lista") << QStringList{"hola", "[1]"} << 1 << "ARGS-JSON";
        QTest::newRow("sin-accion") << QStringList{} << 1 << "uso";
    }

    void fallos()
    {
        QFETCH(QStringList, extra);
        QFETCH(int, codigo);
        QFETCH(QString, mensaje);
        const Salida s = orden(destino() + extra);
        QCOMPARE(s.codigo, codigo);
        QVERIFY2(QString::fromUtf8(s.err).contains(mensaje), s.err.constData());
        QVERIFY(s.out.isEmpty());
    }

    void sinServicioOSinSecreto()
    {
        QTcpServer libre;
        QVERIFY(libre.listen(QHostAddress::LocalHost));
        const QString cerrado = QString::number(libre.serverPort());
        libre.close();
        Salida s = orden({"--puerto", cerrado, "--datos", m_datos.path(), "hola"});
        QCOMPARE(s.codigo, 1);
        QVERIFY2(s.err.contains("no se pudo hablar con el servicio"), s.err.constData());

        QTemporaryDir vacia;
        s = orden({"--puerto", QString::number(m_puerto), "--datos", vacia.path(), "hola"});
        QCOMPARE(s.codigo, 1);
        QVERIFY2(s.err.contains("admin-secreto"), s.err.constData());
    }

    void respuestaYSilencioDelPc()
    {
        QNetworkAccessManager red;
        red.setProxy(QNetworkProxy::NoProxy);
        QNetworkRequest entrar(QUrl(QStringLiteral("http://127.0.0.1:%1/vinculo/entrar").arg(m_puerto)));
        entrar.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        std::unique_ptr<QNetworkReply> r(red.post(entrar, R"({"device":"c0de","pin":"481516"})"));
        QTRY_VERIFY_WITH_TIMEOUT(r->isFinished(), 10000);
        const QByteArray token = QJsonDocument::fromJson(r->readAll()).object().value("token").toString().toLatin1();
        QVERIFY(!token.isEmpty());

        QWebSocket pc;
        pc.setProxy(QNetworkProxy::NoProxy);
        bool contestar = true;
        QObject::connect(&pc, &QWebSocket::textMessageReceived, [&](const QString &t) {
            const QJsonObject o = QJsonDocument::fromJson(t.toUtf8()).object();
            if (contestar && o.value("t") == QStringLiteral("orden"))
                pc.sendTextMessage(
                    QStringLiteral(R"({"id":"%1","ok":true,"voz":"Listo."})").arg(o.value("id").toString()));
        });
        QNetworkRequest enlace(QUrl(QStringLiteral("ws://127.0.0.1:%1/pc/link?device=c0de").arg(m_puerto)));
        enlace.setRawHeader("Authorization", "Bearer " + token);
        pc.open(enlace);
        QTRY_COMPARE(pc.state(), QAbstractSocket::ConnectedState);

        Salida s = orden(destino() + QStringList{"abrir", R"({"que":"notas"})"});
        QCOMPARE(s.codigo, 0);
        const QList<QByteArray> lineas = s.out.trimmed().split('\n');
        QCOMPARE(lineas.size(), 1);
        const QJsonObject respuesta = QJsonDocument::fromJson(lineas.first()).object();
        QCOMPARE(respuesta.value("ok").toBool(), true);
        QCOMPARE(respuesta.value("voz").toString(), QStringLiteral("Listo."));

        contestar = false;
        s = orden(destino() + QStringList{"abrir"});
        QCOMPARE(s.codigo, 2);
        QVERIFY2(s.err.contains("no respondió"), s.err.constData());
    }
};

QTEST_GUILESS_MAIN(TestOrdenCli)
#include "test_orden_cli.moc"
