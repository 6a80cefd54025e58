/*
 * Stores a calendar event through the command-line tool and looks for it in the agenda that the
 * robot's PC gets from the same running service. The service is started once and shared by the
 * tests, because the tool and the HTTP request must work on the same data. Bad input is covered by
 * a table of arguments and the message fragment each must produce.
 */
#include "servicio_local.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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

    Salida calendario(const QStringList &args) { return m_servicio->comando(QStringLiteral("calendario"), args); }

private slots:
    void initTestCase()
    {
        m_servicio = std::make_unique<ServicioLocal>();
        QVERIFY(m_servicio->listo());
    }

    void cleanupTestCase() { m_servicio.reset(); }

    void guardaYSeVe()
    {
        // The event is one JSON argument after the options, with its start in milliseconds since
        // the epoch.
        const Salida s = calendario({"--robot", "moxel-00c0de", R"({"title":"Dentista","startMs":1773230400000})"});
        QCOMPARE(s.codigo, 0);
        QVERIFY(s.out.endsWith('\n'));
        // The stored event comes back as exactly one line of JSON, ending in a newline.
        QCOMPARE(s.out.count('\n'), 1);
        const QJsonObject impreso = QJsonDocument::fromJson(s.out).object();
        const QString id = impreso.value("id").toString();
        QVERIFY(!id.isEmpty());
        QCOMPARE(impreso.value("prov").toString(), QStringLiteral("moxel"));

        const QByteArray token =
            m_servicio->pedir("POST", "vinculo/entrar", R"({"device":"moxel-00c0de","pin":"481516"})")
                .value("token")
                .toString()
                .toLatin1();
        QVERIFY(!token.isEmpty());
        const QJsonArray eventos =
            m_servicio->pedir("GET", "gcal/agenda?device=moxel-00c0de", {}, token).value("events").toArray();
        bool visto = false;
        // The id ties the agenda entry to the printed event; the title confirms that its content
        // was kept too.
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
        // The message must name the argument that could not be parsed, as the usage text calls it.
        QTest::newRow("json roto") << QStringList{"--robot", "c0de", "{roto"} << "EVENTO-JSON";
        QTest::newRow("sin inicio") << QStringList{"--robot", "c0de", R"({"title":"x"})"} << "startMs";
        // The end, 5, comes before the start, 10, so the complaint is about endMs although both
        // are valid numbers.
        QTest::newRow("fin antes") << QStringList{"--robot", "c0de", R"({"title":"x","startMs":10,"endMs":5})"}
                                   << "endMs";
    }
    void fallos()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, mensaje);
        const Salida s = calendario(args);
        // Any nonzero exit code passes; the message is what tells one failure from another.
        QVERIFY(s.codigo != 0);
        QVERIFY2(QString::fromUtf8(s.err).contains(mensaje), s.err.constData());
        QVERIFY(s.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCalendarioCli)
#include "test_calendario_cli.moc"
