/*
 * Drives a simulated robot by calling avanzar with a number of seconds, then compares its getters
 * and the JSON report from estado. No real time passes, so whole days run at once and expected
 * values can be exact. Tables cover the limits of battery, sleep and mood; the remaining tests
 * check that the size of the steps does not matter, that the listed report keys stay in range over
 * 48 hours, and that DeviceStatus can read the result.
 */
#include "robot/device_status.h"
#include "robots/robot_simulado.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The simulated robot on a clock the test moves: battery cycle, night sleep, needs
// and mood, all as tables; and a report the app reads whole, with believable values.
class TestRobotSimulado : public QObject
{
    Q_OBJECT

private:
    // The date is fixed and only the hour varies, so two robots made for the same hour start out
    // identical.
    static RobotSimulado robotA(const QTime &hora)
    {
        // UTC keeps daylight-saving jumps out of the hours under test.
        return RobotSimulado({QStringLiteral("moxel-00c0de"), QStringLiteral("Moxel"), {}},
                             QDateTime(QDate(2026, 3, 10), hora, Qt::UTC));
    }

private slots:
    // The rows fix these rates: minus 1 % per minute in use, plus 2 % per minute charging.
    // Charging starts by itself at 15 % and stops at 100 %.
    void bateria_data()
    {
        QTest::addColumn<int>("inicio");
        QTest::addColumn<bool>("cargando");
        QTest::addColumn<int>("segundos");
        QTest::addColumn<int>("bateria");
        QTest::addColumn<bool>("cargaAlFinal");
        // One second costs a sixtieth of a percent, too little to change the whole number
        // reported.
        QTest::newRow("un-segundo-no-se-nota") << 50 << false << 1 << 50 << false;
        QTest::newRow("un-minuto") << 50 << false << 60 << 49 << false;
        QTest::newRow("diez-minutos") << 50 << false << 600 << 40 << false;
        QTest::newRow("en-16-aun-no-carga") << 20 << false << 240 << 16 << false;
        QTest::newRow("en-15-empieza-a-cargar") << 20 << false << 300 << 15 << true;
        QTest::newRow("carga-2-por-minuto") << 15 << true << 60 << 17 << true;
        QTest::newRow("llena-deja-de-cargar") << 90 << true << 300 << 100 << false;
        // Falling from 20 to 15 takes 300 s; the 85 points up to 100 at 2 per minute take 42.5
        // minutes, or 2550 s.
        QTest::newRow("ciclo-completo") << 20 << false << 300 + 2550 << 100 << false;
        QTest::newRow("tras-el-ciclo-baja") << 20 << false << 300 + 2550 + 60 << 99 << false;
        // An empty battery goes straight to charging; one second adds a thirtieth of a percent,
        // which still reads 0.
        QTest::newRow("vacia-no-baja-de-cero") << 0 << false << 1 << 0 << true;
    }

    void bateria()
    {
        QFETCH(int, inicio);
        QFETCH(bool, cargando);
        QFETCH(int, segundos);
        QFETCH(int, bateria);
        QFETCH(bool, cargaAlFinal);
        RobotSimulado r = robotA(QTime(12, 0));
        r.fijarBateria(inicio, cargando);
        // A single call may span the change from draining to charging, so avanzar has to apply
        // both rates within one step.
        r.avanzar(segundos);
        QCOMPARE(r.bateria(), bateria);
        QCOMPARE(r.cargando(), cargaAlFinal);
        QCOMPARE(r.estado(5).value("batt").toInt(), bateria);
        QCOMPARE(r.estado(5).value("chg").toBool(), cargaAlFinal);
        QCOMPARE(r.ahora(), QDateTime(QDate(2026, 3, 10), QTime(12, 0), Qt::UTC).addSecs(segundos));
    }

    // Sleep includes 23:00:00 and excludes 07:00:00. The rows sit one second or one step either
    // side of those limits.
    void duerme_data()
    {
        QTest::addColumn<QTime>("inicio");
        QTest::addColumn<int>("segundos");
        QTest::addColumn<bool>("durmiendo");
        QTest::newRow("22:59:59") << QTime(22, 59, 59) << 0 << false;
        QTest::newRow("llega-a-las-23") << QTime(22, 59, 30) << 30 << true;
        QTest::newRow("03:00") << QTime(3, 0) << 0 << true;
        QTest::newRow("06:59:59") << QTime(6, 59, 59) << 0 << true;
        QTest::newRow("despierta-a-las-7") << QTime(6, 59) << 60 << false;
        QTest::newRow("mediodia") << QTime(12, 0) << 0 << false;
        // Ten hours from 22:00 end at 08:00, so the robot falls asleep and wakes within one step.
        QTest::newRow("noche-entera") << QTime(22, 0) << 10 * 3600 << false;
    }

    void duerme()
    {
        QFETCH(QTime, inicio);
        QFETCH(int, segundos);
        QFETCH(bool, durmiendo);
        RobotSimulado r = robotA(inicio);
        r.avanzar(segundos);
        QCOMPARE(r.durmiendo(), durmiendo);
        QCOMPARE(r.estado(5).value("slp").toBool(), durmiendo);
        // While asleep the mood is the sleepy one, without the test setting any needs.
        if (durmiendo)
            QCOMPARE(r.animo(), RobotSimulado::Dormilon);
    }

    void animo_data()
    {
        QTest::addColumn<double>("descanso");
        QTest::addColumn<double>("diversion");
        QTest::addColumn<double>("resto");
        QTest::addColumn<int>("animo");
        // Moods are stored as int because the report gives them as a plain number.
        QTest::newRow("aburrido-triste") << 0.9 << 0.1 << 0.9 << int(RobotSimulado::Triste);
        QTest::newRow("cansado") << 0.1 << 0.5 << 0.5 << int(RobotSimulado::Dormilon);
        QTest::newRow("divertido-feliz") << 0.8 << 0.8 << 0.5 << int(RobotSimulado::Feliz);
        QTest::newRow("bien-contento") << 0.6 << 0.6 << 0.6 << int(RobotSimulado::Contento);
        QTest::newRow("regular-neutral") << 0.4 << 0.3 << 0.3 << int(RobotSimulado::Neutral);
    }

    void animo()
    {
        QFETCH(double, descanso);
        QFETCH(double, diversion);
        QFETCH(double, resto);
        QFETCH(int, animo);
        // Noon keeps the robot awake, so the needs decide the mood and not the hour.
        RobotSimulado r = robotA(QTime(12, 0));
        r.fijarNecesidades({descanso, diversion, resto, resto});
        QCOMPARE(int(r.animo()), animo);
        QCOMPARE(r.estado(5).value("mood").toInt(), animo);
    }

    // One hour from 12:00 is spent wholly awake and one from 01:00 wholly asleep, so each row
    // tests a single rate of change.
    void necesidadesDerivan_data()
    {
        QTest::addColumn<QTime>("inicio");
        QTest::addColumn<double>("diversion");
        QTest::addColumn<double>("descanso");
        QTest::newRow("hora-despierto") << QTime(12, 0) << 0.55 << 0.75;
        QTest::newRow("hora-dormido") << QTime(1, 0) << 0.7 << 0.9;
    }

    void necesidadesDerivan()
    {
        QFETCH(QTime, inicio);
        QFETCH(double, diversion);
        QFETCH(double, descanso);
        RobotSimulado r = robotA(inicio);
        r.avanzar(3600);
        const QJsonObject e = r.estado(5);
        // In the report "b" is diversion and "e" is descanso. QCOMPARE allows for tiny rounding
        // differences between doubles.
        QCOMPARE(e.value("b").toDouble(), diversion);
        QCOMPARE(e.value("e").toDouble(), descanso);
        // A whole day away from anyone still keeps every need within 0–1.
        r.avanzar(48 * 3600);
        for (const char *k : {"e", "b", "s", "x"}) {
            const double v = r.estado(5).value(k).toDouble();
            QVERIFY2(v >= 0.0 && v <= 1.0, k);
        }
    }

    void mismoInicioMismoEstado()
    {
        RobotSimulado a = robotA(QTime(21, 30));
        RobotSimulado b = robotA(QTime(21, 30));
        // One step of 5000 s must equal fifty of 100 s, so the result may depend only on the time
        // elapsed, not on how it was divided.
        a.avanzar(5000);
        for (int i = 0; i < 50; ++i)
            b.avanzar(100);
        QCOMPARE(a.estado(7), b.estado(7));
        // Uptime does not start at zero, so the gain is measured against a third, untouched robot.
        QCOMPARE(a.encendido(), robotA(QTime(21, 30)).encendido() + 5000);
        QCOMPARE(a.estado(7).value("next").toInt(), 7);
    }

    // Every key DeviceStatus::fromJson reads, with the range a real robot reports. The
    // robot is looked at over two days, through a charge cycle and a night.
    void reporteCompleto_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<char>("tipo"); // 'n' number, 'b' boolean, 't' text
        QTest::addColumn<double>("minimo");
        QTest::addColumn<double>("maximo");
        // The row is named after its key, so a failure says which one is wrong. The limits given
        // to booleans and texts are never checked.
        const auto numero = [](const char *k, double min, double max) {
            QTest::newRow(k) << QString::fromLatin1(k) << 'n' << min << max;
        };
        const auto booleano = [](const char *k) { QTest::newRow(k) << QString::fromLatin1(k) << 'b' << 0.0 << 1.0; };
        const auto texto = [](const char *k) { QTest::newRow(k) << QString::fromLatin1(k) << 't' << 0.0 << 0.0; };
        numero("mood", 0, 8);
        for (const char *k : {"e", "b", "s", "x", "v"})
            numero(k, 0, 1);
        numero("batt", 0, 100);
        numero("next", 1, 3600);
        numero("wrssi", -90, -30);
        numero("ota_pct", 0, 100);
        numero("vol", 0, 100);
        numero("bright", 0, 100);
        numero("sh_rgb", 0, 0xFFFFFF);
        numero("sh_op", 0, 100);
        for (const char *k : {"eq_gr", "eq_md", "eq_ag", "eq_gn"})
            numero(k, -12, 12);
        numero("eq_pr", 0, 10);
        numero("vt", -10, 10);
        numero("ram", RobotSimulado::kRamMinima, RobotSimulado::kRamMaxima);
        // From one hour to 60 days, in seconds.
        numero("up", 3600, 60.0 * 24 * 3600);
        numero("pers", 0, 3);
        numero("nudge", 0, 3);
        numero("tono", 0, 3);
        for (const char *k : {"chg", "usb", "ancs", "slp", "wifi", "home", "ota_run", "cfg", "br_bo", "eq_bo", "nino",
                              "wake_always", "vec", "pri", "subs", "gesto_shadow"})
            booleano(k);
        for (const char *k : {"place", "fw", "ota", "dev", "name", "owner", "color", "plant"})
            texto(k);
    }
    void reporteCompleto()
    {
        QFETCH(QString, clave);
        QFETCH(char, tipo);
        QFETCH(double, minimo);
        QFETCH(double, maximo);
        RobotSimulado r = robotA(QTime(9, 0));
        r.fijarBateria(30, false);
        // Samples are taken at each full hour from 09:00, the first before any time passes. From
        // 30 % the battery needs 15 minutes to reach 15 and 42.5 more to fill, so a charge is
        // already complete before the second sample.
        for (int hora = 0; hora < 48; ++hora) {
            const QJsonObject e = r.estado(60);
            const QJsonValue v = e.value(clave);
            QVERIFY2(!v.isUndefined(), qPrintable(clave));
            switch (tipo) {
            case 'n':
                QVERIFY2(v.isDouble() && v.toDouble() >= minimo && v.toDouble() <= maximo,
                         qPrintable(clave + u" = "_s + QString::number(v.toDouble()) + u" at hour "_s
                                    + QString::number(hora)));
                break;
            case 'b': QVERIFY2(v.isBool(), qPrintable(clave)); break;
            default: QVERIFY2(v.isString(), qPrintable(clave));
            }
            r.avanzar(3600);
        }
    }

    // The app takes the whole report, and the dashboard's memory and uptime tiles get
    // real figures.
    void laAppLoLee()
    {
        RobotSimulado r = robotA(QTime(9, 0));
        // The second argument is a default status, so the figures checked below can only come from
        // the report.
        const ConversionEstado c = DeviceStatus::fromJson(r.estado(60), DeviceStatus{});
        QVERIFY2(c.estado, qPrintable(c.error));
        QVERIFY(c.estado->ram >= RobotSimulado::kRamMinima);
        QVERIFY(c.estado->uptime >= 3600);
        QCOMPARE(c.estado->deviceId, u"moxel-00c0de"_s);
    }

    // Free memory wanders but never jumps; uptime counts every second.
    void ramYEncendidoCambianDespacio()
    {
        RobotSimulado r = robotA(QTime(9, 0));
        const qint64 inicio = r.encendido();
        QSet<int> vistos;
        int antes = r.ramLibre();
        for (int i = 0; i < 240; ++i) {
            r.avanzar(30);
            // Each 30-second step may move free memory by at most 48 KiB, in either direction.
            QVERIFY(std::abs(r.ramLibre() - antes) <= 48 * 1024);
            antes = r.ramLibre();
            vistos.insert(antes);
        }
        // Over 100 different readings in 240 steps rule out a figure that is constant or flips
        // between a few values.
        QVERIFY(vistos.size() > 100);
        QCOMPARE(r.encendido(), inicio + 240 * 30);
    }
};

QTEST_GUILESS_MAIN(TestRobotSimulado)
#include "test_robot_simulado.moc"
