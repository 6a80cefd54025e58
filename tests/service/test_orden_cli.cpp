/*
 * Runs the service as a child process for the whole test, then launches the same binary with
 * `orden` once per call and checks its exit code, stdout and stderr. Cases that need a PC build
 * one inside this process: an HTTP login yields a token, and a WebSocket opened with it answers
 * the orders. The service and its data folder are shared by all the cases, so their order matters:
 * the failure rows expect that no PC is connected, and they run before the slots that link one.
 */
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
        // Stays distinct from 0, 1 and 2, the codes the cases expect.
        int codigo = -1;
        QByteArray out;
        QByteArray err;
    };

    QTemporaryDir m_datos;
    QProcess m_servicio;
    // Zero means that the service has not announced its port yet; initTestCase() loops on that.
    quint16 m_puerto = 0;

    // Runs without blocking this event loop, so a PC living in this process can answer.
    static Salida orden(const QStringList &args)
    {
        QProcess p;
        p.start(QStringLiteral(MOXEL_SERVICE_BIN), QStringList{QStringLiteral("orden")} + args);
        // Waiting this way keeps events flowing, which Pc needs to receive the order and reply
        // while the child is still running.
        if (!QTest::qWaitFor([&] { return p.state() == QProcess::NotRunning; }, 20000))
            p.kill();
        // A crash has no meaningful exit code, so it is reported as -1.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
                p.readAllStandardError()};
    }

    QStringList destino() const
    {
        // The command needs both: the port to reach the service and the folder to read
        // `admin-secreto` from.
        return {QStringLiteral("--puerto"), QString::number(m_puerto), QStringLiteral("--datos"), m_datos.path()};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_datos.isValid());
        // Port 0 lets the system pick a free one, so parallel runs don't collide. The short order
        // wait keeps the silent PC case quick, and the short status interval lets
        // dosPcsEnUnRobot() see new status messages within its 3 second limit.
        m_servicio.start(QStringLiteral(MOXEL_SERVICE_BIN),
                         {QStringLiteral("--puerto"), QStringLiteral("0"), QStringLiteral("--demo"),
                          QStringLiteral("--datos"), m_datos.path(), QStringLiteral("--espera-orden"),
                          QStringLiteral("0.5"), QStringLiteral("--intervalo-estado"), QStringLiteral("1")});
        static const QRegularExpression listo(QStringLiteral("escuchando en http://127\\.0\\.0\\.1:(\\d+)"));
        QByteArray salida;
        while (m_puerto == 0 && m_servicio.waitForReadyRead(10000)) {
            // Output may arrive in pieces, so it is accumulated and matched again each time.
            // Without a match the capture is empty, converts to 0 and the loop goes on, until a
            // read times out or the process ends.
            salida += m_servicio.readAllStandardOutput();
            m_puerto = static_cast<quint16>(listo.match(QString::fromUtf8(salida)).captured(1).toUInt());
        }
        QVERIFY2(m_puerto != 0, m_servicio.readAllStandardError().constData());
        const QFile secreto(QDir(m_datos.path()).filePath(QStringLiteral("admin-secreto")));
        QVERIFY(secreto.exists());
        // Only the group and other read bits are compared; the owner's bits are left out.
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
        // Code 2 means that the order was valid but no PC carried it out; code 1 means that the
        // command itself could not be used, as with an unknown robot or bad arguments.
        QTest::newRow("sin-pc") << QStringList{"hola", "{}"} << 2 << "ningún PC";
        QTest::newRow("sin-pc-robot-nombrado") << QStringList{"--robot", "c0de", "hola"} << 2 << "ningún PC";
        QTest::newRow("robot-desconocido") << QStringList{"--robot", "beef", "hola"} << 1 << "no existe";
        QTest::newRow("args-rotos") << QStringList{"hola", "{roto"} << 1 << "ARGS-JSON";
        // This one is valid JSON, unlike the row above, but the arguments must be an object.
        QTest::newRow("args-lista") << QStringList{"hola", "[1]"} << 1 << "ARGS-JSON";
        QTest::newRow("sin-accion") << QStringList{} << 1 << "uso";
    }

    void fallos()
    {
        QFETCH(QStringList, extra);
        QFETCH(int, codigo);
        QFETCH(QString, mensaje);
        // The extra arguments go last because they may hold the action, and options such as
        // `--robot` come before it.
        const Salida s = orden(destino() + extra);
        QCOMPARE(s.codigo, codigo);
        QVERIFY2(QString::fromUtf8(s.err).contains(mensaje), s.err.constData());
        // A script reading stdout must never take an error for an answer.
        QVERIFY(s.out.isEmpty());
    }

    void sinServicioOSinSecreto()
    {
        // Binding and then closing gives a port number that was free a moment ago, so the
        // connection finds nobody listening.
        QTcpServer libre;
        QVERIFY(libre.listen(QHostAddress::LocalHost));
        const QString cerrado = QString::number(libre.serverPort());
        libre.close();
        Salida s = orden({"--puerto", cerrado, "--datos", m_datos.path(), "hola"});
        QCOMPARE(s.codigo, 1);
        QVERIFY2(s.err.contains("no se pudo hablar con el servicio"), s.err.constData());

        // Here the service is reachable but the folder has no secret, so the error must name the
        // missing file.
        QTemporaryDir vacia;
        s = orden({"--puerto", QString::number(m_puerto), "--datos", vacia.path(), "hola"});
        QCOMPARE(s.codigo, 1);
        QVERIFY2(s.err.contains("admin-secreto"), s.err.constData());
    }

private:
    // Ana's robot signed into as the PC `nombre`: its link token.
    QByteArray entrar(const QString &nombre) const
    {
        QNetworkAccessManager red;
        red.setProxy(QNetworkProxy::NoProxy);
        QNetworkRequest pedido(QUrl(QStringLiteral("http://127.0.0.1:%1/vinculo/entrar").arg(m_puerto)));
        pedido.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        // The reply is declared after its manager and so is destroyed first. The name sent as
        // `telefono` is the one `--pc` later selects by. A timeout or an answer without a token
        // gives an empty array, which callers check.
        std::unique_ptr<QNetworkReply> r(red.post(
            pedido, QJsonDocument(QJsonObject{{"device", "c0de"}, {"pin", "481516"}, {"telefono", nombre}}).toJson()));
        if (!QTest::qWaitFor([&] { return r->isFinished(); }, 10000))
            return {};
        return QJsonDocument::fromJson(r->readAll()).object().value("token").toString().toLatin1();
    }

    // A PC's link that answers each order with its own name while `contestar` holds.
    struct Pc
    {
        QWebSocket socket;
        bool contestar = true;
        // Counts status messages, so a test can tell that the link still receives them.
        int estados = 0;
        bool cerrado = false;

        Pc(quint16 puerto, const QByteArray &token, const QString &nombre)
        {
            socket.setProxy(QNetworkProxy::NoProxy);
            QObject::connect(&socket, &QWebSocket::textMessageReceived, [this, nombre](const QString &t) {
                const QJsonObject o = QJsonDocument::fromJson(t.toUtf8()).object();
                estados += o.value("t") == QStringLiteral("estado") ? 1 : 0;
                // The reply repeats the order's id, which ties it to that order.
                if (contestar && o.value("t") == QStringLiteral("orden"))
                    socket.sendTextMessage(QStringLiteral(R"({"id":"%1","ok":true,"voz":"Listo.","pc":"%2"})")
                                               .arg(o.value("id").toString(), nombre));
            });
            QObject::connect(&socket, &QWebSocket::disconnected, [this] { cerrado = true; });
            QNetworkRequest enlace(QUrl(QStringLiteral("ws://127.0.0.1:%1/pc/link?device=c0de").arg(puerto)));
            enlace.setRawHeader("Authorization", "Bearer " + token);
            // Opening is asynchronous: callers wait for ConnectedState before they send an order.
            socket.open(enlace);
        }
    };

private slots:
    void respuestaYSilencioDelPc()
    {
        const QByteArray token = entrar(QStringLiteral("pc"));
        QVERIFY(!token.isEmpty());
        Pc enlace(m_puerto, token, QStringLiteral("pc"));
        QTRY_COMPARE(enlace.socket.state(), QAbstractSocket::ConnectedState);
        bool &contestar = enlace.contestar;

        Salida s = orden(destino() + QStringList{"abrir", R"({"que":"notas"})"});
        QCOMPARE(s.codigo, 0);
        const QList<QByteArray> lineas = s.out.trimmed().split('\n');
        QCOMPARE(lineas.size(), 1);
        const QJsonObject respuesta = QJsonDocument::fromJson(lineas.first()).object();
        QCOMPARE(respuesta.value("ok").toBool(), true);
        QCOMPARE(respuesta.value("voz").toString(), QStringLiteral("Listo."));

        // The link stays open but silent, so this ends with the same code as having no PC, and
        // only the message tells them apart.
        contestar = false;
        s = orden(destino() + QStringList{"abrir"});
        QCOMPARE(s.codigo, 2);
        QVERIFY2(s.err.contains("no respondió"), s.err.constData());
    }

    void dosPcsEnUnRobot()
    {
        const QByteArray tokenUno = entrar(QStringLiteral("pc-uno"));
        const QByteArray tokenDos = entrar(QStringLiteral("pc-dos"));
        QVERIFY(!tokenUno.isEmpty() && !tokenDos.isEmpty());
        Pc uno(m_puerto, tokenUno, QStringLiteral("pc-uno"));
        // The first link must be up before the second is opened, since the default target depends
        // on which is newest.
        QTRY_COMPARE(uno.socket.state(), QAbstractSocket::ConnectedState);
        Pc dos(m_puerto, tokenDos, QStringLiteral("pc-dos"));
        QTRY_COMPARE(dos.socket.state(), QAbstractSocket::ConnectedState);
        QTRY_VERIFY(uno.estados > 0 && dos.estados > 0);

        // The newest link gets the order unless --pc names another; nobody is dropped.
        const auto respondio = [this](const QStringList &extra) {
            const Salida s = orden(destino() + extra + QStringList{"abrir"});
            // On failure the error text is returned in place of the name, so a failed comparison
            // shows it.
            return s.codigo == 0 ? QJsonDocument::fromJson(s.out).object().value("pc").toString()
                                 : QString::fromUtf8(s.err);
        };
        // Repeating the pair shows that naming pc-uno once does not make it the default. The
        // capitals check that names match regardless of case.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(respondio({}), QStringLiteral("pc-dos"));
            QCOMPARE(respondio({"--pc", "PC-UNO"}), QStringLiteral("pc-uno"));
        }
        const Salida s = orden(destino() + QStringList{"--pc", "otro", "abrir"});
        // An unknown name does not fall back to the newest link; the error lists the connected
        // PCs, oldest first.
        QCOMPARE(s.codigo, 2);
        QVERIFY2(s.err.contains("conectados: pc-uno, pc-dos"), s.err.constData());
        // Both keep hearing the robot.
        const int antes = uno.estados;
        // The count must grow after the orders above, so messages received earlier don't satisfy
        // it.
        QTRY_VERIFY_WITH_TIMEOUT(uno.estados > antes, 3000);
        QVERIFY(!uno.cerrado && !dos.cerrado);
    }
};

QTEST_GUILESS_MAIN(TestOrdenCli)
#include "test_orden_cli.moc"
