/*
 * Starts one demo service process for the whole class, then runs the same executable again as a
 * short-lived client for each order and checks its exit code, output and error text. initTestCase
 * learns the port from the service's output, and correr hands that port and the shared temporary
 * data directory to each client. The service outlives each test, so notices created by one test
 * are still there for the next.
 */
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The real binary: `moxel_service correo` and `moxel_service musica` against a running
// service, as a script uses them.
class TestPersonalCli : public QObject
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

    // Blocks until the client ends. The fixed options go first and args last, so a test decides
    // whether `--robot` is present at all.
    Salida correr(const QString &comando, const QStringList &args) const
    {
        QProcess p;
        p.start(QStringLiteral(MOXEL_SERVICE_BIN),
                QStringList{comando, QStringLiteral("--puerto"), QString::number(m_puerto), QStringLiteral("--datos"),
                            m_datos.path()}
                    + args);
        if (!p.waitForFinished(20000))
            p.kill();
        // A crashed client gives -1, which matches no expected code and so fails the caller's
        // check.
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardOutput(),
                p.readAllStandardError()};
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_datos.isValid());
        // Port 0 asks for any free port, so the real one has to be read back from the output.
        m_servicio.start(QStringLiteral(MOXEL_SERVICE_BIN),
                         {QStringLiteral("--puerto"), QStringLiteral("0"), QStringLiteral("--demo"),
                          QStringLiteral("--datos"), m_datos.path()});
        static const QRegularExpression listo(QStringLiteral("escuchando en http://127\\.0\\.0\\.1:(\\d+)"));
        QByteArray salida;
        // Output is accumulated because one read may bring only part of the line. Until the
        // pattern matches, captured(1) is empty and converts to 0, which keeps the loop going; 10
        // seconds of silence end it with the port still 0.
        while (m_puerto == 0 && m_servicio.waitForReadyRead(10000)) {
            salida += m_servicio.readAllStandardOutput();
            m_puerto = static_cast<quint16>(listo.match(QString::fromUtf8(salida)).captured(1).toUInt());
        }
        QVERIFY(m_puerto != 0);
    }

    void cleanupTestCase()
    {
        m_servicio.terminate();
        if (!m_servicio.waitForFinished(3000))
            m_servicio.kill();
    }

    void avisoYLlegada()
    {
        // The short id "c0de" here and the full "moxel-00c0de" below reach the same robot.
        const Salida aviso = correr(QStringLiteral("correo"),
                                    {QStringLiteral("--robot"), QStringLiteral("c0de"), QStringLiteral("aviso"),
                                     QStringLiteral(R"({"tipo":"asunto","valor":"informe"})")});
        QCOMPARE(aviso.codigo, 0);
        const QJsonObject creado = QJsonDocument::fromJson(aviso.out).object();
        QCOMPARE(creado.value("valor"), QJsonValue("informe"));
        // A single newline, at the very end, means a script gets the whole JSON as one line.
        QVERIFY(aviso.out.endsWith('\n') && aviso.out.count('\n') == 1);

        const Salida llega =
            correr(QStringLiteral("correo"),
                   {QStringLiteral("--robot"), QStringLiteral("moxel-00c0de"), QStringLiteral("llega"),
                    QStringLiteral(R"({"de":"Juan Perez <juan@example.com>","asunto":"El informe"})")});
        QCOMPARE(llega.codigo, 0);
        const QJsonArray llegados = QJsonDocument::fromJson(llega.out).object().value("llegados").toArray();
        QCOMPARE(llegados.size(), 2); // Juan's demo notice and the new one
    }

    void fallos_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<QString>("mensaje");
        // Exit code 2 is kept for mail that matches no notice; the other rows, all bad orders,
        // give 1.
        QTest::newRow("nadie lo espera") << "correo"
                                         << QStringList{"--robot", "c0de", "llega", R"({"de":"x","asunto":"y"})"} << 2
                                         << "ningún aviso";
        // Without `--robot` the choice is ambiguous, and the error must name a candidate.
        QTest::newRow("varios robots") << "correo" << QStringList{"aviso", R"({"tipo":"cualquiera"})"} << 1
                                       << "moxel-00c0de";
        QTest::newRow("robot desconocido")
            << "correo" << QStringList{"--robot", "beef", "aviso", "{}"} << 1 << "no existe";
        QTest::newRow("json roto") << "correo" << QStringList{"--robot", "c0de", "aviso", "{"} << 1 << "JSON";
        // "pide" is an order of musica, as musicaPide shows, so correo answers with its usage.
        QTest::newRow("acción ajena") << "correo" << QStringList{"--robot", "c0de", "pide", "{}"} << 1 << "uso";
        QTest::newRow("aviso malo") << "correo" << QStringList{"--robot", "c0de", "aviso", R"({"tipo":"x"})"} << 1
                                    << "tipo";
        QTest::newRow("musica sin url") << "musica" << QStringList{"--robot", "c0de", "pide", R"({"titulo":"x"})"} << 1
                                        << "url";
    }

    void fallos()
    {
        QFETCH(QString, comando);
        QFETCH(QStringList, args);
        QFETCH(int, codigo);
        QFETCH(QString, mensaje);
        const Salida s = correr(comando, args);
        QCOMPARE(s.codigo, codigo);
        // Decoded as UTF-8 because expected fragments such as "ningún" carry accents.
        QVERIFY2(QString::fromUtf8(s.err).contains(mensaje), s.err.constData());
        QVERIFY(s.out.isEmpty());
    }

    void musicaPide()
    {
        // A search needs no titulo when q is given.
        const Salida s =
            correr(QStringLiteral("musica"),
                   {QStringLiteral("--robot"), QStringLiteral("c0de"), QStringLiteral("pide"),
                    QStringLiteral("{\"q\":\"salsa\",\"url\":\"https://music.youtube.com/search?q=salsa\"}")});
        QCOMPARE(s.codigo, 0);
        QCOMPARE(QJsonDocument::fromJson(s.out).object().value("ok"), QJsonValue(true));
    }
};

QTEST_GUILESS_MAIN(TestPersonalCli)
#include "test_personal_cli.moc"
