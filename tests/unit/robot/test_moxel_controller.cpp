/*
 * Drives a MoxelController through a fake device, a fake clock, an ini file and a scripted HTTP
 * service, and checks what it publishes, stores and sends. The usual path is to write preferences,
 * script replies in _guion, build the controller with nuevo(), publish DeviceStatus records
 * through _device, then read the controller, _prefs or the requests kept by pedidosA(). Saved
 * state has to be in _prefs before nuevo() for the controller to start from it. Results that
 * depend on the service arrive later, so those checks run the event loop with QTRY_COMPARE or
 * QCoro::waitFor.
 */
#include "integrations/notification_service.h"
#include "link/moxel_http.h"
#include "robot/moxel_controller.h"
#include "utils/tarea.h"

#include "dispositivo_falso.h"
#include "entorno_prueba.h"
#include "reloj_falso.h"
#include "servicio_guionado.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using moxel::ConnState;

namespace {

// Fields not set here keep the defaults of DeviceStatus. correccionDelPrincipalUnaVez relies on
// that: its plain records report principal as false.
DeviceStatus conectado(const QString &id, const QString &nombre = QStringLiteral("Moxel de Ana"))
{
    DeviceStatus s;
    s.conn = ConnState::Connected;
    s.deviceId = id;
    s.name = nombre;
    return s;
}

} // namespace

// QObject has to stay the first base, because moc requires it under multiple inheritance.
class TestMoxelController
    : public QObject
    , ConServicioGuionado
{
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> _entorno;
    std::unique_ptr<QSettings> _prefs;
    RelojFalso _reloj;
    DispositivoFalso _device;

    // The controller gets plain pointers to the device and the settings, so it must be gone before
    // init() replaces _prefs. Each test keeps it in a local, which dies when the slot returns.
    std::unique_ptr<MoxelController> nuevo()
    {
        return std::make_unique<MoxelController>(&_device, _prefs.get(), _reloj);
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row. _device is a
    // member that lives through the whole run, so its records are emptied here; otherwise counts
    // such as comandos.size() would include earlier tests. The clock is not set back, so tests
    // should only advance it by relative steps.
    void init()
    {
        _entorno = std::make_unique<EntornoPrueba>();
        _prefs = std::make_unique<QSettings>(_entorno->ruta(QStringLiteral("p.ini")), QSettings::IniFormat);
        armarServicio();
        _device.comandos.clear();
        _device.remoto.reset();
        _device.refrescos = _device.ajustesProactivos = 0;
    }

    void preferencias_data()
    {
        QTest::addColumn<QVariantMap>("guardado");
        QTest::addColumn<int>("nudge");
        QTest::addColumn<int>("tono");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("quietStart");
        QTest::newRow("defaults") << QVariantMap{} << 2 << 0 << true << 1380;
        QTest::newRow("stored") << QVariantMap{{"proactivity.nudge_cue", 1},
                                               {"aviso.tono", 3},
                                               {"proactivity.enabled", false},
                                               {"proactivity.quiet_start", 1320}}
                                << 1 << 3 << false << 1320;
        // Numbers out of range go to the nearest bound, not to the default: 9 becomes 3 although
        // the default cue is 2. For the tone, -4 becomes 0, which is both the bound and the
        // default.
        QTest::newRow("clamped") << QVariantMap{{"proactivity.nudge_cue", 9}, {"aviso.tono", -4}} << 3 << 0 << true
                                 << 1380;
        // Text that is no number has to give the default. A bare QVariant::toInt() would turn "x"
        // and "tarde" into 0, so 2 and 1380 show that the failed conversion is noticed.
        QTest::newRow("damaged") << QVariantMap{{"proactivity.nudge_cue", "x"},
                                                {"proactivity.enabled", "quizás"},
                                                {"proactivity.quiet_start", "tarde"}}
                                 << 2 << 0 << true << 1380;
    }
    void preferencias()
    {
        QFETCH(QVariantMap, guardado);
        for (auto it = guardado.cbegin(); it != guardado.cend(); ++it)
            _prefs->setValue(it.key(), it.value());
        auto c = nuevo();
        QFETCH(int, nudge);
        QFETCH(int, tono);
        QFETCH(bool, enabled);
        QFETCH(int, quietStart);
        QCOMPARE(int(c->proactivity().nudgeCue), nudge);
        QCOMPARE(int(c->tono()), tono);
        QCOMPARE(c->proactivity().enabled, enabled);
        QCOMPARE(c->proactivity().quietStartMinutes, quietStart);
        QCOMPARE(c->proactivity().country, QStringLiteral("colombia"));
        QVERIFY(c->robotId().isEmpty());
        QVERIFY(pedidosA("/device/config").isEmpty()); // no robot id: nothing sent
    }

    // The lists are asked for on the change to Connected, not on each status. Traced: Connected
    // gives 1, the repeat still 1, Connecting adds nothing, and Connected again gives 2. The
    // reported id equals the stored one, so all of this happens inside publicar() and needs no
    // waiting.
    void primerEstadoPideLasListasUnaVez()
    {
        _prefs->setValue("robotDeviceId", "moxel-00c0de");
        auto c = nuevo();
        QSignalSpy listas(c.get(), &MoxelController::refrescarListas);
        _device.publicar(conectado("moxel-00c0de"));
        _device.publicar(conectado("moxel-00c0de"));
        QCOMPARE(listas.size(), 1);
        DeviceStatus conectando = conectado("moxel-00c0de");
        conectando.conn = ConnState::Connecting;
        _device.publicar(conectando);
        _device.publicar(conectado("moxel-00c0de"));
        QCOMPARE(listas.size(), 2);
        QCOMPARE(c->status().name, QStringLiteral("Moxel de Ana"));
    }

    void estadoDeOtroId_data()
    {
        QTest::addColumn<QString>("dev");
        QTest::addColumn<bool>("aceptado");
        // The responder below echoes this spelling unchanged, so the row passes only if the
        // controller itself ignores case; the next row does the same for surrounding blanks.
        QTest::newRow("capitals") << "MOXEL-00C0DE" << true;
        QTest::newRow("spaces") << " moxel-00c0de\t" << true;
        QTest::newRow("short form the service knows") << "c0de" << true;
        QTest::newRow("another robot") << "moxel-00beef" << false;
        QTest::newRow("x") << "x" << false;
        QTest::newRow("1000 ñ") << QString(1000, u'ñ') << false;
    }
    void estadoDeOtroId()
    {
        QFETCH(QString, dev);
        QFETCH(bool, aceptado);
        // The service's canonical form: the short form of the linked robot, else the id as sent.
        _servidor->responder = [this](const ServidorFalso::Pedido &p) {
            // Other routes still get their scripted reply, looked up without the query string, or
            // a 404 when nothing is scripted.
            if (!p.ruta.startsWith("/vinculo/estado"))
                return _guion.value(p.ruta.split('?').first(), ServidorFalso::Guion{404, "{}"});
            const QString id = QJsonDocument::fromJson(p.cuerpo).object().value("device").toString();
            const QString canon = id == u"c0de" ? QStringLiteral("moxel-00c0de") : id;
            return ServidorFalso::Guion{200, QJsonDocument(QJsonObject{{"device", canon}}).toJson()};
        };
        _prefs->setValue("robotDeviceId", "moxel-00c0de");
        auto c = nuevo();
        // Static because qInstallMessageHandler takes a plain function pointer, so the lambda
        // cannot capture a local. It outlives the data row, hence the clear().
        static QStringList avisos;
        avisos.clear();
        const auto anterior =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) { avisos << m; });
        _device.publicar(conectado(dev));
        // Both branches wait, since the verdict may need the service's answer. A refused status
        // must leave no trace: the connection state stays as it was and the robot is not
        // remembered.
        if (aceptado) {
            QTRY_COMPARE(c->status().name, QStringLiteral("Moxel de Ana"));
            QCOMPARE(c->status().deviceId, QStringLiteral("moxel-00c0de"));
        } else {
            QTRY_COMPARE(avisos.filter(QStringLiteral("moxel_controller: descarto un estado de otro robot")).size(), 1);
            QCOMPARE(c->status().conn, ConnState::Disconnected); // the status before it
            QCOMPARE(c->pairedMoxels().size(), 0);
        }
        qInstallMessageHandler(anterior);
        // Whatever spelling was reported, the canonical id stays in the controller and in the
        // preferences.
        QCOMPARE(c->robotId(), QStringLiteral("moxel-00c0de"));
        QCOMPARE(c->deviceId(), QStringLiteral("moxel-00c0de"));
        QCOMPARE(_prefs->value("robotDeviceId").toString(), QStringLiteral("moxel-00c0de"));
    }

    // The first status carries a short id that only the service can resolve, while the second
    // matches the stored id at once. When the answer for the first arrives it is out of date and
    // must be dropped, or the name would go back from "Nuevo" to "Viejo".
    void estadoViejoNoPisaAlNuevo()
    {
        _guion["/vinculo/estado"] = {200, R"({"device":"moxel-00c0de"})"};
        _prefs->setValue("robotDeviceId", "moxel-00c0de");
        auto c = nuevo();
        static QStringList avisos;
        avisos.clear();
        const auto anterior =
            qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &m) { avisos << m; });
        _device.publicar(conectado("c0de", "Viejo")); // waits for the service
        _device.publicar(conectado("moxel-00c0de", "Nuevo"));
        QTRY_COMPARE(avisos.filter(QStringLiteral("llegó un estado más nuevo")).size(), 1);
        qInstallMessageHandler(anterior);
        QCOMPARE(c->status().name, QStringLiteral("Nuevo"));
    }

    void robotsRecordadosYGrupo()
    {
        _prefs->setValue("robotDeviceId", "moxel-00aaaa");
        // Five entries of which three survive: "no-valido" lacks the form of a robot id and 7 is
        // not an object. One bad entry must not cost the rest of the list.
        _prefs->setValue("pairedMoxels",
                         R"([{"id":"moxel-00aaaa","nombre":"A","remoteId":"r1"},)"
                         R"({"id":"moxel-00bbbb","nombre":"B","remoteId":"r1"},)"
                         R"({"id":"no-valido","nombre":"X"},7,)"
                         R"({"id":"moxel-00cccc","nombre":"C","remoteId":"r2"}])");
        auto c = nuevo();
        QCOMPARE(c->pairedMoxels().size(), 3);
        // Two robots claim "r1", so it identifies neither and both lose it; "r2" has a single
        // owner and stays.
        QVERIFY(!c->pairedMoxels()[0].remoteId && !c->pairedMoxels()[1].remoteId);
        QCOMPARE(c->pairedMoxels()[2].remoteId, QStringLiteral("r2"));

        _guion["/grupo"] = {200, "{}"};
        _device.publicar(conectado("moxel-00aaaa", "A"));
        // Once all the work it started is over, anything it sent has been answered.
        QTRY_COMPARE(tarea::enCurso(), 0);
        QVERIFY(pedidosA("/grupo").isEmpty()); // known with the same name: nothing to do
        // The new id has to be followed first, otherwise its status would count as another robot's
        // and be dropped.
        QCoro::waitFor(c->setRobotId(QStringLiteral("moxel-00dddd")));
        _device.publicar(conectado("moxel-00dddd", "D"));
        QTRY_COMPARE(pedidosA("/grupo").size(), 1);
        const auto ids = QJsonDocument::fromJson(pedidosA("/grupo").first().cuerpo).object().value("devices").toArray();
        // The three remembered robots plus the new one, which goes last.
        QCOMPARE(ids.size(), 4);
        QCOMPARE(ids.last().toString(), QStringLiteral("moxel-00dddd"));
        QVERIFY(_prefs->value("pairedMoxels").toString().contains("moxel-00dddd"));
    }

    void unSoloRobotNoFormaGrupo()
    {
        _prefs->setValue("robotDeviceId", "moxel-00aaaa");
        auto c = nuevo();
        _device.publicar(conectado("moxel-00aaaa", "A"));
        // Waiting for all started work gives the next check its meaning: a request still on its
        // way would otherwise go unseen.
        QTRY_COMPARE(tarea::enCurso(), 0);
        QVERIFY(pedidosA("/grupo").isEmpty());
        QCOMPARE(c->pairedMoxels().size(), 1);
    }

    // The stored principal is this robot but its status says it is not, so the controller sends
    // one correction and does not repeat it while the same answer keeps coming. A confirming
    // status ends that correction, and a later difference starts a new one, which makes two
    // commands in all.
    void correccionDelPrincipalUnaVez()
    {
        _prefs->setValue("principalId", "moxel-00c0de");
        _prefs->setValue("robotDeviceId", "moxel-00c0de");
        auto c = nuevo();
        _device.publicar(conectado("moxel-00c0de")); // reports principal false
        _device.publicar(conectado("moxel-00c0de"));
        QCOMPARE(_device.comandos.size(), 1);
        QCOMPARE(_device.comandos[0], (QJsonObject{{"cmd", "principal"}, {"v", true}}));
        QCOMPARE(_device.refrescos, 0);
        // The refresh after the command is timed by the injected clock, so the 250 ms pass without
        // a real wait.
        _reloj.avanzar(250ms);
        QTRY_COMPARE(_device.refrescos, 1);
        DeviceStatus confirmado = conectado("moxel-00c0de");
        confirmado.principal = true;
        _device.publicar(confirmado);
        _device.publicar(conectado("moxel-00c0de")); // differs again: sent again
        QCOMPARE(_device.comandos.size(), 2);
    }

    void ajustesQueReportaElRobot()
    {
        _prefs->setValue("robotDeviceId", "moxel-00c0de");
        auto c = nuevo();
        DeviceStatus s = conectado("moxel-00c0de");
        s.rawPersonality = 7;
        s.rawPlant = QStringLiteral("cactus");
        // Zero is a real setting and must be stored, not taken for a missing value; the default
        // would be 2.
        s.rawNudge = 0;
        s.rawTono = 2;
        _device.publicar(s);
        QCOMPARE(c->personality(), moxel::Personality::Curious);
        // The preference holds 3, not the reported 7: the robot's raw number and the stored one
        // are on different scales.
        QCOMPARE(_prefs->value("pers").toInt(), 3);
        QCOMPARE(_prefs->value("plant").toString(), QStringLiteral("cactus"));
        QCOMPARE(_prefs->value("proactivity.nudge_cue").toInt(), 0);
        QCOMPARE(_prefs->value("aviso.tono").toInt(), 2);
        // One status changed several settings, yet the device is told only once.
        QCOMPARE(_device.ajustesProactivos, 1);
    }

    void avisoSeRestauraSiFalla()
    {
        _prefs->setValue("robotDeviceId", "moxel-00c0de");
        auto c = nuevo();
        _guion["/reminders/aviso"] = {200, R"({"aviso_min":25})"};
        // Loads 25 first, so that the failed change below has a known value to return to.
        QCoro::waitFor(c->fetchAviso());
        QCOMPARE(c->avisoMin(), 25);
        _guion["/reminders/aviso"] = {500, "{}"};
        QSignalSpy cambios(c.get(), &MoxelController::avisoMinChanged);
        QVERIFY(!QCoro::waitFor(c->setAviso(5)));
        QCOMPARE(c->avisoMin(), 25);
        QCOMPARE(cambios.size(), 2); // optimistic value, then the old one back
        _guion["/reminders/aviso"] = {200, "{}"};
        QVERIFY(QCoro::waitFor(c->setAviso(5)));
        // Earlier requests went to the same route, so only the last one belongs to the successful
        // change.
        QCOMPARE(
            QJsonDocument::fromJson(pedidosA("/reminders/aviso").last().cuerpo).object().value("aviso_min").toInt(), 5);
    }

    // The phone apps enabled on a first run reach the service for the robot they follow,
    // whether its id was stored already or set later.
    void primerasAppsParaElRobot_data()
    {
        QTest::addColumn<bool>("idGuardado");
        QTest::newRow("id guardado") << true;
        QTest::newRow("id puesto después") << false;
    }
    void primerasAppsParaElRobot()
    {
        QFETCH(bool, idGuardado);
        _guion["/vinculo/estado"] = {200, R"({"device":"moxel-00c0de"})"};
        if (idGuardado)
            _prefs->setValue("robotDeviceId", "moxel-00c0de");
        auto c = nuevo();
        NotificationService apps(_prefs.get());
        apps.seguir(c.get());
        // Without an id there is no robot to address, so nothing may be sent until setRobotId()
        // supplies one.
        if (!idGuardado) {
            QVERIFY(pedidosA("/notificaciones/apps").isEmpty());
            QCoro::waitFor(c->setRobotId(QStringLiteral("moxel-00c0de")));
        }
        QTRY_COMPARE(pedidosA("/notificaciones/apps").size(), 1);
        QCOMPARE(QJsonDocument::fromJson(pedidosA("/notificaciones/apps").first().cuerpo).object(),
                 (QJsonObject{{"device", "moxel-00c0de"}, {"apps", QJsonArray{"phone", "sms", "whatsapp"}}}));
    }

    void paisConCiudad()
    {
        _prefs->setValue("robotDeviceId", "moxel-00c0de");
        _prefs->setValue("proactivity.city", "Cali");
        auto c = nuevo();
        _guion["/device/config"] = {200, "{}"};
        // Changing the country must send the stored city along with it. The whole body is
        // compared, so a lost city or an extra field fails the test.
        QCoro::waitFor(c->setCountry(QStringLiteral("chile")));
        QCOMPARE(_prefs->value("proactivity.country").toString(), QStringLiteral("chile"));
        const auto cuerpo = QJsonDocument::fromJson(pedidosA("/device/config").last().cuerpo).object();
        QCOMPARE(cuerpo, (QJsonObject{{"device", "moxel-00c0de"}, {"country", "chile"}, {"city", "Cali"}}));
    }
};

// Runs on a QCoreApplication, without a display. The moc include below is needed because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestMoxelController)
#include "test_moxel_controller.moc"
