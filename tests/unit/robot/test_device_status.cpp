/*
 * Checks how DeviceStatus turns a robot's JSON report into a new state and how it judges the age
 * of that state. fromJson starts from the previous record, marks it connected and changes what the
 * report mentions, so the rows compare its result with previo() plus a few changes, built through
 * conectado(). A value that cannot be converted may fail the whole report with an error naming its
 * key, while other odd values are clamped, truncated or ignored. The remaining tests cover
 * copyWith, the allowed delay between reports and the conversion of indices to enums.
 */
#include "robot/device_status.h"

#include <QDebug>
#include <QMetaProperty>
#include <QTest>

#include <limits>

using namespace std::chrono_literals;
using moxel::ConnState;
using moxel::Mood;
using Cambios = DeviceStatus::Cambios;

// A failed comparison of two records should say what they hold.
char *toString(const DeviceStatus &s)
{
    QString texto;
    QDebug d(&texto);
    // Walks the gadget's own properties by reflection, so a newly added property shows up in
    // failure messages by itself. propertyOffset skips whatever a base class declares.
    const QMetaObject &mo = DeviceStatus::staticMetaObject;
    for (int i = mo.propertyOffset(); i < mo.propertyCount(); ++i)
        d << mo.property(i).name() << mo.property(i).readOnGadget(&s);
    d << "reportedAt" << s.reportedAt.value_or(QDateTime()) << "configured" << s.configured.value_or(-1)
      << "rawPersonality" << s.rawPersonality.value_or(-1);
    // QTest releases this text with delete[], which matches the new char[] that qstrdup makes; a
    // pointer into texto would dangle.
    return qstrdup(texto.toUtf8().constData());
}

namespace {

const QDateTime kAhora = QDateTime::fromSecsSinceEpoch(1'700'000'000);
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Differs from the defaults wherever a report could reach, so that a kept field shows.
DeviceStatus previo()
{
    DeviceStatus s;
    s.conn = ConnState::Connecting;
    s.battery = 55;
    s.rssi = -40;
    s.updateAvailable = QStringLiteral("1.2.0");
    s.mood = Mood::Happy;
    s.needs = {0.5, 0.6, 0.7, 0.8, 0.9};
    s.deviceId = QStringLiteral("moxel-00d9b4");
    s.color = QStringLiteral("blanco");
    s.reportedAt = kAhora.addSecs(-60);
    s.remoto = true;
    s.usbPowered = true;
    s.wifiConnected = true;
    s.eqBoost = true;
    s.principal = true;
    return s;
}

// Expected result of an accepted report: antes with the given changes, and Connected whatever conn
// held before. c is taken by value, so setting conn does not touch the caller's changes.
DeviceStatus conectado(const DeviceStatus &antes, Cambios c = {})
{
    c.conn = ConnState::Connected;
    return antes.copyWith(c);
}

} // namespace

class TestDeviceStatus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fromJson_data()
    {
        QTest::addColumn<DeviceStatus>("antes");
        QTest::addColumn<QJsonObject>("informe");
        QTest::addColumn<DeviceStatus>("despues");
        const DeviceStatus p = previo();
        // Rows that expect charging to turn false start from a record where it is true, so that a
        // field merely kept would show.
        const DeviceStatus cargando = p.copyWith({.charging = true});
        // An explicit null is not the same as a missing key: in these rows it clears ota, turns
        // chg off and leaves names and numbers as they were.
        const QJsonValue nulo(QJsonValue::Null);

        QTest::newRow("empty report only connects") << p << QJsonObject{} << conectado(p);
        QTest::newRow("chg 1") << p << QJsonObject{{"chg", 1}} << conectado(p, {.charging = true});
        QTest::newRow("chg true") << p << QJsonObject{{"chg", true}} << conectado(p, {.charging = true});
        // A flag of the wrong type does not fail the report: 1 and true mean yes, while the text
        // "1" and null mean no. Numeric keys such as batt are stricter and refuse text.
        QTest::newRow("chg text 1 is no")
            << cargando << QJsonObject{{"chg", "1"}} << conectado(cargando, {.charging = false});
        QTest::newRow("chg null is no") << cargando << QJsonObject{{"chg", nulo}}
                                        << conectado(cargando, {.charging = false});
        // configured is an optional, so a reported 0 has to end as a present false, distinct from
        // a robot that has not said.
        QTest::newRow("cfg 0 is known no") << p << QJsonObject{{"cfg", 0}} << conectado(p, {.configured = false});
        // Mood indices end at 8 (see indices()), so 9 is out of range and the previous Happy
        // stays, without an error.
        QTest::newRow("mood 9 keeps") << p << QJsonObject{{"mood", 9}} << conectado(p);
        // The fraction is cut before the lookup: 2.7 becomes 2, which is Sad; rounding would have
        // given 3.
        QTest::newRow("mood 2.7 is sad") << p << QJsonObject{{"mood", 2.7}} << conectado(p, {.mood = Mood::Sad});
        // 1.4 is clamped to 1.0; b, s, x and v are absent, so 0.6, 0.7, 0.8 and 0.9 stay from
        // previo().
        QTest::newRow("e alone") << p << QJsonObject{{"e", 1.4}}
                                 << conectado(p, {.needs = MoxelNeeds{1.0, 0.6, 0.7, 0.8, 0.9}});
        // Member by member: e 0.3 and s 0.4 are taken, b -2 rises to 0.0, v 7 drops to 1.0, and
        // the null x keeps the earlier 0.8.
        QTest::newRow("e group clamped, null member kept")
            << p << QJsonObject{{"e", 0.3}, {"b", -2}, {"s", 0.4}, {"x", nulo}, {"v", 7}}
            << conectado(p, {.needs = MoxelNeeds{0.3, 0.0, 0.4, 0.8, 1.0}});
        // e opens the group: without it b and v have no effect, and needs stays as it was.
        QTest::newRow("members without e ignored") << p << QJsonObject{{"b", 0.1}, {"v", 0.2}} << conectado(p);
        // An empty or null ota removes the version held before. In Cambios an unset field means no
        // change, so clearing needs the separate clearUpdate flag.
        QTest::newRow("ota empty clears") << p << QJsonObject{{"ota", ""}} << conectado(p, {.clearUpdate = true});
        QTest::newRow("ota null clears") << p << QJsonObject{{"ota", nulo}} << conectado(p, {.clearUpdate = true});
        QTest::newRow("ota announces") << p << QJsonObject{{"ota", "1.3.0"}}
                                       << conectado(p, {.updateAvailable = QStringLiteral("1.3.0")});
        // Unlike ota, an empty dev or color is treated as no information, so the known id and
        // colour survive.
        QTest::newRow("dev empty keeps") << p << QJsonObject{{"dev", ""}} << conectado(p);
        QTest::newRow("dev null keeps") << p << QJsonObject{{"dev", nulo}} << conectado(p);
        QTest::newRow("dev sets") << p << QJsonObject{{"dev", "moxel-00c0de"}}
                                  << conectado(p, {.deviceId = QStringLiteral("moxel-00c0de")});
        QTest::newRow("color empty keeps") << p << QJsonObject{{"color", ""}} << conectado(p);
        QTest::newRow("text null keeps") << p << QJsonObject{{"name", nulo}} << conectado(p);
        // An empty place counts as a value, while the null name above is skipped. A null QString
        // equals an empty one, so QString() matches the "" sent.
        QTest::newRow("text empty sets") << p << QJsonObject{{"place", ""}, {"name", "Luz"}}
                                         << conectado(p, {.name = QStringLiteral("Luz"), .place = QString()});
        QTest::newRow("updated_at drops the fraction")
            << p << QJsonObject{{"updated_at", 1'700'000'100.9}}
            << conectado(p, {.reportedAt = QDateTime::fromSecsSinceEpoch(1'700'000'100)});
        QTest::newRow("updated_at text keeps") << p << QJsonObject{{"updated_at", "ayer"}} << conectado(p);
        // Truncation goes toward zero: 42.9 gives 42 and -61.7 gives -61, not -62.
        QTest::newRow("numbers truncate")
            << p << QJsonObject{{"batt", 42.9}, {"wrssi", -61.7}} << conectado(p, {.battery = 42, .wifiRssi = -61});
        QTest::newRow("number null keeps") << p << QJsonObject{{"batt", nulo}} << conectado(p);
        // 1e12 does not fit an int, and converting it directly would be undefined behaviour, so
        // the value has to stop at the maximum, 2147483647.
        QTest::newRow("number beyond int saturates")
            << p << QJsonObject{{"up", 1e12}} << conectado(p, {.uptime = std::numeric_limits<int>::max()});
        QTest::newRow("rssi and remoto never from a report")
            << p << QJsonObject{{"rssi", -30}, {"remoto", false}} << conectado(p);
        QTest::newRow("raw indices as sent")
            << p << QJsonObject{{"pers", 7}, {"plant", "Lirio"}, {"nudge", 2}, {"tono", 3}}
            << conectado(p, {.rawPersonality = 7, .rawPlant = QStringLiteral("Lirio"), .rawNudge = 2, .rawTono = 3});
    }
    void fromJson()
    {
        QFETCH(DeviceStatus, antes);
        QFETCH(QJsonObject, informe);
        QFETCH(DeviceStatus, despues);
        const ConversionEstado r = DeviceStatus::fromJson(informe, antes);
        // QVERIFY2 leaves the function on failure, so estado is dereferenced only after a
        // successful conversion.
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(*r.estado, despues);
    }

    // Every key reaches its own field: one report with a distinct value for each.
    void fromJson_informeCompleto()
    {
        // Booleans cannot all differ, so previo() helps: it holds true for usb, wifi, eq_bo and
        // pri, and the false sent here shows that each was read. The five needs differ by 0.01
        // steps, which exposes swapped members.
        const QJsonObject informe{{"mood", 4},
                                  {"e", 0.11},
                                  {"b", 0.12},
                                  {"s", 0.13},
                                  {"x", 0.14},
                                  {"v", 0.15},
                                  {"updated_at", 1'700'000'200},
                                  {"batt", 71},
                                  {"chg", 1},
                                  {"usb", false},
                                  {"ancs", 0},
                                  {"slp", 1},
                                  {"next", 900},
                                  {"wifi", 0},
                                  {"wrssi", -58},
                                  {"place", "Casa"},
                                  {"home", 1},
                                  {"fw", "2.4.1"},
                                  {"ota", "2.5.0"},
                                  {"ota_run", 1},
                                  {"ota_pct", 33},
                                  {"dev", "moxel-00c0de"},
                                  {"name", "Luz"},
                                  {"owner", "Ana"},
                                  {"cfg", 1},
                                  {"vol", 61},
                                  {"bright", 62},
                                  {"br_bo", 1},
                                  {"sh_rgb", 0x112233},
                                  {"sh_op", 63},
                                  {"eq_gr", -3},
                                  {"eq_md", 4},
                                  {"eq_ag", -5},
                                  {"eq_gn", 6},
                                  {"eq_pr", 8},
                                  {"eq_bo", 0},
                                  {"vt", -2},
                                  {"nino", 1},
                                  {"color", "rosa"},
                                  {"ram", 123456},
                                  {"up", 3600},
                                  {"pers", 3},
                                  {"plant", "Lirio"},
                                  {"nudge", 1},
                                  {"tono", 2},
                                  {"wake_always", 1},
                                  {"vec", 1},
                                  {"pri", 0},
                                  {"subs", 0},
                                  {"gesto_shadow", 1}};
        // Designated initialisers must follow the order in which Cambios declares its fields,
        // which is not the order of the JSON keys; a new field has to go at its declared place or
        // this will not compile.
        const DeviceStatus esperado = conectado(previo(),
                                                {.battery = 71,
                                                 .charging = true,
                                                 .firmware = QStringLiteral("2.4.1"),
                                                 .updateAvailable = QStringLiteral("2.5.0"),
                                                 .otaRunning = true,
                                                 .otaProgress = 33,
                                                 .name = QStringLiteral("Luz"),
                                                 .owner = QStringLiteral("Ana"),
                                                 .configured = true,
                                                 .mood = Mood::Surprised,
                                                 .usbPowered = false,
                                                 .wifiConnected = false,
                                                 .wifiRssi = -58,
                                                 .place = QStringLiteral("Casa"),
                                                 .atHome = true,
                                                 .needs = MoxelNeeds{0.11, 0.12, 0.13, 0.14, 0.15},
                                                 .deviceId = QStringLiteral("moxel-00c0de"),
                                                 .volume = 61,
                                                 .brightness = 62,
                                                 .brightBoost = true,
                                                 .shadesRgb = 0x112233,
                                                 .shadesOp = 63,
                                                 .eqGraves = -3,
                                                 .eqMedios = 4,
                                                 .eqAgudos = -5,
                                                 .eqGain = 6,
                                                 .eqPreset = 8,
                                                 .eqBoost = false,
                                                 .vozTono = -2,
                                                 .nino = true,
                                                 .color = QStringLiteral("rosa"),
                                                 .ram = 123456,
                                                 .uptime = 3600,
                                                 .rawPersonality = 3,
                                                 .rawPlant = QStringLiteral("Lirio"),
                                                 .rawNudge = 1,
                                                 .rawTono = 2,
                                                 .wakeAlways = true,
                                                 .principal = false,
                                                 .vecinos = true,
                                                 .subtitles = false,
                                                 .gestoShadow = true,
                                                 .ancsReady = false,
                                                 .reportedAt = QDateTime::fromSecsSinceEpoch(1'700'000'200),
                                                 .durmiendo = true,
                                                 .proximoReporteS = 900});
        const ConversionEstado r = DeviceStatus::fromJson(informe, previo());
        QVERIFY2(r.ok(), qPrintable(r.error));
        QCOMPARE(*r.estado, esperado);
        // Local wall-clock time: an ISO text without a zone suffix.
        QCOMPARE(r.estado->reportedAt->toString(Qt::ISODate),
                 QDateTime::fromSecsSinceEpoch(1'700'000'200).toLocalTime().toString(Qt::ISODate));
        QVERIFY(!r.estado->reportedAt->toString(Qt::ISODate).endsWith(u'Z'));
    }

    void fromJson_rechaza_data()
    {
        QTest::addColumn<QJsonObject>("informe");
        QTest::addColumn<QString>("clave");
        // Each row pairs a report with the key that the error must name. One bad value is enough
        // to refuse the whole report, even beside good ones.
        QTest::newRow("text for a number") << QJsonObject{{"batt", "50"}} << "batt";
        QTest::newRow("number for text") << QJsonObject{{"fw", 1}} << "fw";
        QTest::newRow("number for ota") << QJsonObject{{"ota", 2}} << "ota";
        QTest::newRow("text for mood") << QJsonObject{{"mood", "happy"}} << "mood";
        QTest::newRow("non-number e") << QJsonObject{{"e", "alto"}} << "e";
        QTest::newRow("bad member beside e") << QJsonObject{{"e", 0.5}, {"s", true}} << "s";
        // JSON text cannot carry NaN or infinity, but a QJsonValue built from a double can, so the
        // conversion has to catch them itself.
        QTest::newRow("NaN number") << QJsonObject{{"batt", kNaN}, {"vol", 3}} << "batt";
        QTest::newRow("infinite mood") << QJsonObject{{"mood", kInf}} << "mood";
        QTest::newRow("infinite e") << QJsonObject{{"e", -kInf}} << "e";
        QTest::newRow("NaN member") << QJsonObject{{"e", 0.5}, {"v", kNaN}} << "v";
        QTest::newRow("infinite updated_at") << QJsonObject{{"updated_at", kInf}} << "updated_at";
        // 1e300 is finite, so a check for infinity would let it through; it needs a range check of
        // its own before it becomes a date.
        QTest::newRow("updated_at beyond any clock") << QJsonObject{{"updated_at", 1e300}} << "updated_at";
    }
    void fromJson_rechaza()
    {
        QFETCH(QJsonObject, informe);
        QFETCH(QString, clave);
        const ConversionEstado r = DeviceStatus::fromJson(informe, previo());
        QVERIFY(!r.ok());
        // The key is looked for with its quotes, so that a short one such as "e" is not matched by
        // a letter inside another word.
        QVERIFY2(r.error.contains(u'"' + clave + u'"'), qPrintable(r.error));
    }

    void copyWith()
    {
        const DeviceStatus p = previo();
        QCOMPARE(p.copyWith({}), p);
        // clearUpdate wins over a new value in the same call: "9.9" is dropped and the field ends
        // empty.
        const DeviceStatus c =
            p.copyWith({.battery = 7, .updateAvailable = QStringLiteral("9.9"), .clearUpdate = true});
        QCOMPARE(c.battery, 7);
        QVERIFY(!c.updateAvailable);
        // Putting the battery and the version back must give p again, which shows that copyWith
        // touched no other compared field.
        QCOMPARE(c.copyWith({.battery = 55}).copyWith({.updateAvailable = QStringLiteral("1.2.0")}), p);
    }

    void margenEsperado_data()
    {
        QTest::addColumn<int>("proximo");
        QTest::addColumn<qint64>("margenS");
        // The expected values follow max(2400, 2 * proximo + 60): 600 gives 1260 and is raised to
        // 2400, 1170 gives exactly 2400, and 1800 gives 3660.
        QTest::newRow("none announced") << 0 << qint64(2400);
        QTest::newRow("negative") << -5 << qint64(2400);
        QTest::newRow("short interval") << 600 << qint64(2400);
        QTest::newRow("interval at the floor") << 1170 << qint64(2400);
        QTest::newRow("long interval") << 1800 << qint64(3660);
        // 2 * 2147483647 + 60 is 4294967354, too large for a 32-bit int, so the doubling has to be
        // done in 64 bits.
        QTest::newRow("largest int") << std::numeric_limits<int>::max() << qint64(4'294'967'354);
    }
    void margenEsperado()
    {
        QFETCH(int, proximo);
        QFETCH(qint64, margenS);
        DeviceStatus s;
        s.proximoReporteS = proximo;
        QCOMPARE(s.margenEsperado().count(), margenS);
    }

    void datoViejo_data()
    {
        QTest::addColumn<ConnState>("conn");
        QTest::addColumn<qint64>("edadMs"); // negative: never reported
        QTest::addColumn<int>("proximo");
        QTest::addColumn<bool>("viejo");
        // With nothing announced the margin is 2400 s, or 40 minutes, so 41 minutes is too old;
        // while connecting, the same age is not flagged.
        QTest::newRow("connected, 41 min") << ConnState::Connected << qint64(41 * 60'000) << 0 << true;
        QTest::newRow("connecting, 41 min") << ConnState::Connecting << qint64(41 * 60'000) << 0 << false;
        // The margin itself still counts as fresh; one millisecond more does not, so the age must
        // not be cut to whole seconds.
        QTest::newRow("exactly the margin") << ConnState::Connected << qint64(2'400'000) << 0 << false;
        QTest::newRow("just past the margin") << ConnState::Connected << qint64(2'400'001) << 0 << true;
        // Announcing 1800 s widens the margin to 3660 s, or 61 minutes, and 41 minutes fits.
        QTest::newRow("long interval announced") << ConnState::Connected << qint64(41 * 60'000) << 1800 << false;
        QTest::newRow("never reported") << ConnState::Connected << qint64(-1) << 0 << false;
    }
    void datoViejo()
    {
        QFETCH(ConnState, conn);
        QFETCH(qint64, edadMs);
        QFETCH(int, proximo);
        QFETCH(bool, viejo);
        const QDateTime ahora = kAhora.addMSecs(500);
        DeviceStatus s = DeviceStatus().copyWith({.conn = conn, .proximoReporteS = proximo});
        // A negative age leaves reportedAt unset; antiguedad must then be empty and datoViejo
        // false, since there is no report to grow old.
        if (edadMs >= 0)
            s.reportedAt = ahora.addMSecs(-edadMs);
        QCOMPARE(s.antiguedad(ahora).has_value(), edadMs >= 0);
        QCOMPARE(s.datoViejo(ahora), viejo);
    }

    void indices()
    {
        // desdeIndice answers empty outside the enum, with 8 as the last Mood, whereas acotado
        // still returns a member: 9 gives Suave and -3 gives Friendly.
        QCOMPARE(moxel::desdeIndice<Mood>(8), std::optional(Mood::Content));
        QVERIFY(!moxel::desdeIndice<Mood>(9));
        QVERIFY(!moxel::desdeIndice<Mood>(-1));
        QCOMPARE(moxel::acotado<moxel::TonoNotificacion>(9), moxel::TonoNotificacion::Suave);
        QCOMPARE(moxel::acotado<moxel::Personality>(-3), moxel::Personality::Friendly);
    }
};

QTEST_GUILESS_MAIN(TestDeviceStatus)
#include "test_device_status.moc"
