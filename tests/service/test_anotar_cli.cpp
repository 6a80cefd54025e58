/*
 * Runs the command-line tool against a live local service and checks both ends: the line it prints
 * and what the robot's linked PC then reads over HTTP. One service is started before the first
 * test and shared by the rest, so a stored movement stays there for later tests. The failure table
 * drives a single test that expects exit code 1, a telling message on stderr and nothing on
 * stdout.
 */
#include "servicio_local.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <memory>

// The real binary: `moxel_service anotar` stores a movement as if it had been said to the
// robot, and the robot's PC reads it with the microphone mark.
class TestAnotarCli : public QObject
{
    Q_OBJECT

private:
    using Salida = ServicioLocal::Salida;

    std::unique_ptr<ServicioLocal> m_servicio;

    Salida anotar(const QStringList &args) { return m_servicio->comando(QStringLiteral("anotar"), args); }

private slots:
    void initTestCase()
    {
        m_servicio = std::make_unique<ServicioLocal>();
        QVERIFY(m_servicio->listo());
    }

    void cleanupTestCase() { m_servicio.reset(); }

    void anotaPorVozYSeVe()
    {
        // The date has to be yesterday because the later query asks for the day at offset -1. If
        // today is 2025-03-10, the argument becomes "2025-03-09T13:15".
        const QString ayer = QDate::currentDate().addDays(-1).toString(Qt::ISODate);
        const Salida s = anotar(
            {"--robot", "moxel-00c0de", "--fecha", ayer + "T13:15", "gasto", "18000", "comida", "Almuerzo con Ana"});
        QCOMPARE(s.codigo, 0);
        QVERIFY(s.out.endsWith('\n'));
        // One newline, at the very end, means the JSON is printed as a single line that a caller
        // can read whole.
        QCOMPARE(s.out.count('\n'), 1);
        const QJsonObject impreso = QJsonDocument::fromJson(s.out).object();
        const QString id = impreso.value("id").toString();
        QVERIFY(!id.isEmpty());
        QCOMPARE(impreso.value("fuente").toString(), QStringLiteral("voz"));
        QCOMPARE(impreso.value("monto").toInteger(), 18000);
        QCOMPARE(impreso.value("tipo").toString(), QStringLiteral("gasto"));
        QCOMPARE(impreso.value("categoria").toString(), QStringLiteral("comida"));
        // The time given has no zone, so Qt reads it as local time; ts must be that moment in
        // seconds, not milliseconds.
        QCOMPARE(impreso.value("ts").toInteger(),
                 QDateTime::fromString(ayer + "T13:15", Qt::ISODate).toSecsSinceEpoch());

        // Entering with the PIN yields the token that the PC's own requests carry, so the movement
        // is read back the way a linked PC reads it.
        const QByteArray token =
            m_servicio->pedir("POST", "vinculo/entrar", R"({"device":"moxel-00c0de","pin":"481516"})")
                .value("token")
                .toString()
                .toLatin1();
        QVERIFY(!token.isEmpty());
        const QJsonArray movs = m_servicio->pedir("GET", "finanzas/periodo?device=moxel-00c0de&p=dia&off=-1", {}, token)
                                    .value("movs")
                                    .toArray();
        bool visto = false;
        // The whole object is compared, not just the id, so the printed movement and the one
        // served must agree in every field.
        for (const QJsonValue v : movs)
            visto = visto || v.toObject() == impreso;
        QVERIFY(visto);
    }

    void fallos_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("mensaje");
        // The category is missing here, so the usage text is expected rather than a complaint
        // about one value.
        QTest::newRow("faltan datos") << QStringList{"--robot", "c0de", "gasto", "18000"} << "uso";
        QTest::newRow("monto con decimales")
            << QStringList{"--robot", "c0de", "gasto", "12.5", "comida"} << "el monto debe ser";
        QTest::newRow("monto cero") << QStringList{"--robot", "c0de", "gasto", "0", "comida"} << "el monto debe ser";
        QTest::newRow("otro tipo") << QStringList{"--robot", "c0de", "prestamo", "100", "comida"} << "el tipo";
        QTest::newRow("sin categoria") << QStringList{"--robot", "c0de", "gasto", "100", ""} << "la categoría";
        // The date is well formed but falls one day before the first accepted year; the next row
        // covers text that is no date.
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
        // Only a fragment of the message is matched, and the full stderr is shown if it is absent.
        QVERIFY2(QString::fromUtf8(s.err).contains(mensaje), s.err.constData());
        QVERIFY(s.out.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAnotarCli)
#include "test_anotar_cli.moc"
