/*
 * Checks the wording and face functions in estado_robot against tables, then runs the connecting
 * screen on top of a controller. The table tests fill a DeviceStatus by hand and pass it with the
 * fixed `_ahora`, so ages are exact whatever the machine's clock says. The last test goes the
 * other way round: statuses are published by a fake device, travel through the controller and are
 * read back as the model's titles and flags.
 */
#include "core/estado_robot.h"
#include "link/moxel_http.h"
#include "robot/connecting_screen_model.h"

#include "dispositivo_falso.h"
#include "reloj_falso.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using moxel::ConnState;

// The texts that say how the robot is, and the connecting screen's state.
class TestEstadoRobot : public QObject
{
    Q_OBJECT

    const QDateTime _ahora{QDate(2026, 12, 15), QTime(12, 0)};

private Q_SLOTS:
    void ultimoReporte_data()
    {
        QTest::addColumn<int>("edadS"); // -1: never reported
        QTest::addColumn<bool>("durmiendo");
        QTest::addColumn<ConnState>("conn");
        QTest::addColumn<QString>("texto");
        // The connection is judged before the age: a report only 10 s old still gives the
        // reconnecting text.
        QTest::newRow("not connected") << 10 << false << ConnState::Connecting << "Reconectando…";
        QTest::newRow("live") << -1 << false << ConnState::Connected << "En vivo";
        QTest::newRow("asleep, fresh") << 600 << true << ConnState::Connected << "Moxel está durmiendo";
        // Sleep hides the age only while the report is recent: 600 s keeps the sleeping text, but
        // 3 * 3600 = 10800 s brings the age back.
        QTest::newRow("asleep, stale") << 3 * 3600 << true << ConnState::Connected << "Moxel reportó hace 3 h";
        QTest::newRow("59 s") << 59 << false << ConnState::Connected << "Moxel reportó recién";
        // Ages are cut down to whole units, not rounded up: 90 s is 1 min, and 49 h further down
        // is 2 days.
        QTest::newRow("90 s") << 90 << false << ConnState::Connected << "Moxel reportó hace 1 min";
        QTest::newRow("2 h exactly") << 7200 << false << ConnState::Connected << "Moxel reportó hace 2 h";
        // 7500 s is 2 h plus 300 s, so the minutes are added; at exactly 7200 s they are zero and
        // left out.
        QTest::newRow("2 h 5 min") << 7500 << false << ConnState::Connected << "Moxel reportó hace 2 h 5 min";
        QTest::newRow("25 h") << 25 * 3600 << false << ConnState::Connected << "Moxel reportó hace 1 día";
        QTest::newRow("49 h") << 49 * 3600 << false << ConnState::Connected << "Moxel reportó hace 2 días";
    }
    void ultimoReporte()
    {
        QFETCH(int, edadS);
        QFETCH(bool, durmiendo);
        QFETCH(ConnState, conn);
        QFETCH(QString, texto);
        DeviceStatus s;
        s.conn = conn;
        s.durmiendo = durmiendo;
        // A negative age leaves reportedAt as a new DeviceStatus has it, which is how the "live"
        // row gets a connected robot with no report time.
        if (edadS >= 0)
            s.reportedAt = _ahora.addSecs(-edadS);
        QCOMPARE(estado_robot::_ultimoReporte(s, _ahora), texto);
    }

    void caraDeLaFigura_data()
    {
        QTest::addColumn<moxel::Mood>("mood");
        QTest::addColumn<bool>("durmiendo");
        QTest::addColumn<QString>("cara");
        QTest::newRow("happy") << moxel::Mood::Happy << false << "happy";
        QTest::newRow("content stays content") << moxel::Mood::Content << false << "content";
        QTest::newRow("love") << moxel::Mood::Love << false << "love";
        QTest::newRow("crying") << moxel::Mood::Cry << false << "cry";
        // The sleepy face is kept for `durmiendo`; a sleepy mood alone falls back to neutral.
        QTest::newRow("sleepy while awake") << moxel::Mood::Sleepy << false << "neutral";
        QTest::newRow("asleep") << moxel::Mood::Sleepy << true << "sleepy";
        QTest::newRow("asleep wins over happy") << moxel::Mood::Happy << true << "sleepy";
    }
    void caraDeLaFigura()
    {
        QFETCH(moxel::Mood, mood);
        QFETCH(bool, durmiendo);
        QFETCH(QString, cara);
        DeviceStatus s;
        s.mood = mood;
        s.durmiendo = durmiendo;
        QCOMPARE(estado_robot::cara(s), cara);
    }

    void saludoYFrescura()
    {
        QCOMPARE(estado_robot::saludo(QString()), QStringLiteral("¡Hola! 👋"));
        QCOMPARE(estado_robot::saludo(QStringLiteral("Ana")), QStringLiteral("¡Hola, Ana! 👋"));
        DeviceStatus s;
        // A new DeviceStatus is not connected, and that decides the result before the missing
        // report time matters.
        QCOMPARE(estado_robot::frescura(s, _ahora), estado_robot::Frescura::SinConexion);
        s.conn = ConnState::Connected;
        // 41 minutes is already too old and 1 minute is fresh; the connection stays up in both
        // cases, so only the age makes the difference.
        s.reportedAt = _ahora.addSecs(-41 * 60);
        QCOMPARE(estado_robot::frescura(s, _ahora), estado_robot::Frescura::SinReportar);
        s.reportedAt = _ahora.addSecs(-60);
        QCOMPARE(estado_robot::frescura(s, _ahora), estado_robot::Frescura::Sincronizado);
    }

    void pantallaDeConexion()
    {
        RelojFalso reloj;
        DispositivoFalso device;
        MoxelController controller(&device, nullptr, reloj);
        ConnectingScreenModel m;
        // The model gets the same clock as the controller, so one advance moves both.
        m.usarReloj(reloj);
        m.setController(&controller);
        QCOMPARE(m.titulo(), QStringLiteral("Sin conexión"));
        QCOMPARE(m.subtitulo(),
                 QStringLiteral("No se pudo alcanzar a Moxel por internet. Revisa que esté encendido y con WiFi."));
        QVERIFY(m.mostrarReintentar());
        // Showing the screen starts a connection by itself, and it does not hold back the press
        // that follows at the same instant.
        m.alMostrar();
        QCOMPARE(device.conexiones, 1);

        // Two presses within two seconds start one connection; later ones go through.
        m.reintentar();
        // The press at 0 ms brings the count to 2, the one at 1000 ms is dropped and the one at
        // 2000 ms makes 3. The wait therefore runs from the accepted press; a dropped one does not
        // extend it.
        reloj.avanzar(1000ms);
        m.reintentar();
        QCOMPARE(device.conexiones, 2);
        reloj.avanzar(1000ms);
        m.reintentar();
        QCOMPARE(device.conexiones, 3);

        // Only the linked robot's status counts; nothing answers for its canonical form.
        moxel_http::configurar({QStringLiteral("http://127.0.0.1:1"), {}});
        // Waits for the coroutine to end, so the id is in place before a status carrying the same
        // deviceId is published.
        QCoro::waitFor(controller.setRobotId(QStringLiteral("moxel-00c0de")));
        DeviceStatus s;
        s.conn = ConnState::Scanning;
        s.deviceId = QStringLiteral("moxel-00c0de");
        device.publicar(s);
        QCOMPARE(m.titulo(), QStringLiteral("Buscando a moxel-00c0de"));
        QVERIFY(m.animando());
        QVERIFY(!m.mostrarReintentar());
        s.conn = ConnState::Connecting;
        device.publicar(s);
        QCOMPARE(m.titulo(), QStringLiteral("Conectando…"));
        QCOMPARE(m.subtitulo(), QStringLiteral("Manteniendo el enlace con tu robot."));
    }
};

QTEST_GUILESS_MAIN(TestEstadoRobot)
#include "test_estado_robot.moc"
