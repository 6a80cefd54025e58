/*
 * Drives the notification service and its list view against a local fake HTTP server and a
 * temporary INI file. Before each test, init() makes a fresh environment and server and points the
 * HTTP layer at that server, which must happen before a service sends anything. Tests prepare the
 * INI file first, then build the service on it, because stored choices decide whether it counts as
 * a first run. Results are read back from three sides: the service's signals and getters, the
 * requests the server recorded, and the rows of the filtered model.
 */
#include "integrations/app_notificaciones_model.h"
#include "link/moxel_http.h"

#include "entorno_prueba.h"
#include "servidor_falso.h"

#include <QAbstractItemModelTester>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Turns a list into a set, so that comparisons with habilitadas() ignore order.
QSet<QString> conjunto(const QStringList &l) { return {l.cbegin(), l.cend()}; }

// Builds a small but valid catalogue with one category holding the given ids. The default version
// 2 differs from the built-in catalogue's 1, so the version alone shows which of the two is in
// force.
QByteArray catalogoCon(const QStringList &ids, int version = 2)
{
    QJsonArray apps;
    for (const QString &id : ids)
        apps.append(QJsonObject{{"id", id}, {"name", id.toUpper()}});
    return QJsonDocument(
               QJsonObject{{"version", version},
                           {"categories", QJsonArray{QJsonObject{{"id", "c"}, {"name", "C"}, {"apps", apps}}}}})
        .toJson();
}

} // namespace

// The phone apps allowed to notify: first run, choices kept in a real INI file, the
// catalogue refreshed from the service, and the screen's search.
class TestNotificationService : public QObject
{
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> _entorno;
    std::unique_ptr<ServidorFalso> _servidor;
    // What the server answers on the catalogue route. It is looked up at request time, so a test
    // can replace it after init() has run.
    ServidorFalso::Guion _catalogo{404, "{}"};

    [[nodiscard]] QString ini() const { return _entorno->ruta(u"prefs.ini"_s); }
    // Selects recorded requests by path in arrival order. The query is cut at the first '?', so
    // "/a?x=1" counts as a request to "/a".
    QList<ServidorFalso::Pedido> pedidosA(const QByteArray &ruta) const
    {
        QList<ServidorFalso::Pedido> r;
        for (const auto &p : _servidor->pedidos)
            if (p.ruta.split('?').first() == ruta)
                r << p;
        return r;
    }

private Q_SLOTS:
    void init()
    {
        _entorno = std::make_unique<EntornoPrueba>();
        _servidor = std::make_unique<ServidorFalso>();
        _catalogo = {404, "{}"};
        // Captures this rather than a copy of the answer, so later changes to _catalogo take
        // effect. Every other route gets a 404, including the one that receives the mirrored
        // choices.
        _servidor->responder = [this](const ServidorFalso::Pedido &p) {
            return p.ruta == "/api/v1/notifications/catalog" ? _catalogo : ServidorFalso::Guion{404, "{}"};
        };
        moxel_http::configurar({_servidor->base(), {}});
    }

    void incorporado()
    {
        const NotificationCatalog &c = NotificationCatalog::incorporado();
        QCOMPARE(c.version, 1);
        QCOMPARE(c.categories.size(), 6);
        QCOMPARE(c.ids().size(), 27);
        QCOMPARE(c.defaultEnabledIds(), (QStringList{u"whatsapp"_s, u"phone"_s, u"sms"_s}));
        // Writing the catalogue out and parsing it again must lose nothing, including the empty
        // Android field checked below.
        QCOMPARE(NotificationCatalog::fromJson(c.toJson()), c);
        QCOMPARE(c.categories.at(1).apps.at(2).android, QString()); // Apple Mail
    }

    // Follows one INI file through a first run, a user switching everything off, and a restart.
    // The inner block destroys the service and its settings, so the second half depends on what
    // was stored.
    void primeraVezYDesactivarTodas()
    {
        {
            QSettings prefs(ini(), QSettings::IniFormat);
            NotificationService s(&prefs);
            s.setRobotId([] { return u"moxel-00c0de"_s; });
            QCOMPARE(s.habilitadas(), conjunto({u"whatsapp"_s, u"phone"_s, u"sms"_s}));
            // Written before any user action.
            QSettings otra(ini(), QSettings::IniFormat);
            // QSettings objects on the same file share their data within a process, so the second
            // one sees the value without a sync().
            QCOMPARE(conjunto(otra.value(u"notif_enabled_apps"_s).toStringList()), s.habilitadas());

            QSignalSpy cambio(&s, &NotificationService::habilitadasChanged);
            // Three apps go off in one call, yet a single signal is expected: the change is
            // reported once for the whole set, not once per app.
            s.setAll(false);
            QCOMPARE(cambio.size(), 1);
            QVERIFY(s.habilitadas().isEmpty());
            // Mirrored for the robot, after the first run's defaults; the 404 only reaches the log.
            QTRY_COMPARE(pedidosA("/notificaciones/apps").size(), 2);
            QList<QJsonObject> cuerpos;
            // The whole list is searched for the empty one, so the check does not depend on which
            // of the two requests arrived first.
            for (const auto &p : pedidosA("/notificaciones/apps"))
                cuerpos << QJsonDocument::fromJson(p.cuerpo).object();
            QVERIFY(cuerpos.contains(QJsonObject{{"device", "moxel-00c0de"}, {"apps", QJsonArray{}}}));
        }
        QSettings prefs(ini(), QSettings::IniFormat);
        NotificationService s(&prefs);
        QVERIFY(s.habilitadas().isEmpty()); // an empty list is not a first run
        // Telegram is already on when everything is switched on. The total stays at the
        // catalogue's 27, so an app that was enabled before is not counted twice.
        s.toggleApp(u"telegram"_s, true);
        s.setAll(true);
        QCOMPARE(s.habilitadas().size(), 27);
    }

    // The first run's defaults wait for a robot, across a restart too, and go once.
    void espejoAlConocerElRobot()
    {
        // An empty id stands for no robot known yet. The callbacks capture this variable by
        // reference, so assigning it later changes what an existing service sees.
        QString robot;
        const auto cuerpos = [this] {
            QList<QJsonObject> r;
            for (const auto &p : pedidosA("/notificaciones/apps"))
                r << QJsonDocument::fromJson(p.cuerpo).object();
            return r;
        };
        // JSON arrays compare in order, so this also requires the ids to be sent sorted: phone,
        // sms, whatsapp.
        const QJsonObject porDefecto{{"device", "moxel-00c0de"}, {"apps", QJsonArray{"phone", "sms", "whatsapp"}}};
        {
            QSettings prefs(ini(), QSettings::IniFormat);
            NotificationService s(&prefs);
            s.setRobotId([&robot] { return robot; });
            // With no robot id nothing may be sent, and the defaults have to stay pending. The
            // exact comparison further down would fail on an early request too.
            s.espejarPendiente();
        }
        QSettings prefs(ini(), QSettings::IniFormat);
        NotificationService s(&prefs);
        s.setRobotId([&robot] { return robot; });
        robot = u"moxel-00c0de"_s;
        // This service is a new object, so it can know about the pending defaults only through the
        // INI file.
        s.espejarPendiente();
        QTRY_COMPARE(cuerpos(), QList<QJsonObject>{porDefecto});
        s.espejarPendiente();
        // Another service on the same settings, with a robot from the start. If the pending mark
        // were still stored, its first change could bring the defaults along as a third request.
        NotificationService otra(&prefs);
        otra.setRobotId([&robot] { return robot; });
        otra.toggleApp(u"telegram"_s, true);
        // Only the change follows: the defaults were not sent again.
        QTRY_COMPARE(cuerpos().size(), 2);
        QCOMPARE(cuerpos().last().value("apps"), QJsonArray({"phone", "sms", "telegram", "whatsapp"}));
    }

    // A stored value of the wrong type falls back to the defaults in memory but is not
    // overwritten, unlike a missing value, which is filled in on the first run.
    void valorRoto()
    {
        {
            QSettings prefs(ini(), QSettings::IniFormat);
            prefs.setValue(u"notif_enabled_apps"_s, QVariantMap{{u"x"_s, 1}});
        }
        QSettings prefs(ini(), QSettings::IniFormat);
        NotificationService s(&prefs);
        QCOMPARE(s.habilitadas(), conjunto({u"whatsapp"_s, u"phone"_s, u"sms"_s}));
        QCOMPARE(prefs.value(u"notif_enabled_apps"_s).typeId(), QMetaType::QVariantMap); // left as it was
    }

    // Each row gives a status, a body and the version expected afterwards: 2 if the downloaded
    // catalogue was taken, 1 if the built-in one stayed.
    void refrescar_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<int>("version");
        QTest::newRow("nuevo") << 200 << catalogoCon({u"whatsapp"_s, u"nequi"_s}) << 2;
        // The body is a valid catalogue, so the status alone must cause the refusal.
        QTest::newRow("500") << 500 << catalogoCon({u"nequi"_s}) << 1;
        QTest::newRow("vacío") << 200 << QByteArray("{}") << 1;
        // Well-formed JSON whose single app has an empty id. That leaves no usable app, and the
        // catalogue is refused instead of emptying the screen.
        QTest::newRow("sin apps") << 200 << QByteArray(R"({"categories":[{"id":"c","name":"C","apps":[{"id":""}]}]})")
                                  << 1;
        QTest::newRow("html") << 200 << QByteArray("<html>mantenimiento</html>") << 1;
        // 3 << 20 is 3,145,728 spaces in front of a valid catalogue. JSON allows leading
        // whitespace, so the refusal rests on size and not on a parse error.
        QTest::newRow("3 MiB") << 200 << QByteArray(3 << 20, ' ') + catalogoCon({u"nequi"_s}) << 1;
    }
    void refrescar()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, cuerpo);
        _catalogo = {status, cuerpo};
        QSettings prefs(ini(), QSettings::IniFormat);
        prefs.setValue(u"notif_enabled_apps"_s, QStringList{u"discord"_s, u"whatsapp"_s});
        NotificationService s(&prefs);
        AppNotificationsVista vista;
        // The testers check row counts and signals on every model change, so a catalogue swap that
        // announces its rows wrongly fails here even if the final count is right. The source and
        // the filter are watched separately.
        QAbstractItemModelTester t1(vista.modelo(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester t2(vista.filtro(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        vista.setServicio(&s);
        QCOMPARE(vista.filtro()->rowCount(), 27);
        QSignalSpy cambio(&s, &NotificationService::catalogoChanged);
        // Runs an event loop until the coroutine ends, so the new catalogue and its signal are in
        // place on the next line.
        QCoro::waitFor(s.refrescar());
        const auto pedido = pedidosA("/api/v1/notifications/catalog");
        QCOMPARE(pedido.size(), 1);
        QVERIFY(!pedido.first().cabeceras.contains("authorization"));
        QTEST(s.catalogo().version, "version");
        // Listeners are told only about a real replacement: one signal for the "nuevo" row, none
        // for the refused bodies.
        QCOMPARE(cambio.size(), s.catalogo().version == 2 ? 1 : 0);
        // Ids the new catalogue no longer lists stay chosen, just not shown.
        QCOMPARE(s.habilitadas(), conjunto({u"discord"_s, u"whatsapp"_s}));
        // The view follows the catalogue in force: 2 rows after "nuevo", 27 in the other cases.
        QCOMPARE(vista.filtro()->rowCount(), s.catalogo().ids().size());
    }

    void buscarGram()
    {
        QSettings prefs(ini(), QSettings::IniFormat);
        NotificationService s(&prefs);
        AppNotificationsVista vista;
        QAbstractItemModelTester t(vista.filtro(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        vista.setServicio(&s);
        // The query ignores case and matches inside a name: "GRAM" finds Telegram and Instagram,
        // and nothing else among the 27.
        vista.filtro()->setConsulta(u"GRAM"_s);
        QCOMPARE(vista.filtro()->rowCount(), 2);
        // This index is used again after the toggle below. That holds because a toggle changes
        // data in place; a model reset or a removed row would leave it stale.
        const QModelIndex telegram = vista.filtro()->index(0, 0);
        QCOMPARE(telegram.data(AppNotificacionesModel::Nombre).toString(), u"Telegram"_s);
        QCOMPARE(telegram.data(AppNotificacionesModel::Categoria).toString(), u"💬 Comunicación y Chat"_s);
        QCOMPARE(telegram.data(AppNotificacionesModel::Inicial).toString(), u"T"_s);
        QCOMPARE(telegram.data(AppNotificacionesModel::Activa).toBool(), false);
        const QModelIndex instagram = vista.filtro()->index(1, 0);
        QCOMPARE(instagram.data(AppNotificacionesModel::Nombre).toString(), u"Instagram"_s);
        QCOMPARE(instagram.data(AppNotificacionesModel::Categoria).toString(), u"📱 Redes Sociales"_s);

        // Listens on the filter, not on the source model, so the change has to travel from the
        // service through the model and the proxy to be counted.
        QSignalSpy datos(vista.filtro(), &QAbstractItemModel::dataChanged);
        vista.toggleApp(u"telegram"_s, true);
        QVERIFY(!datos.isEmpty());
        QCOMPARE(telegram.data(AppNotificacionesModel::Activa).toBool(), true);
        vista.filtro()->setConsulta(QString());
        QCOMPARE(vista.filtro()->rowCount(), 27);
    }
};

// Models and settings need no GUI, so a QCoreApplication is enough. The class declares Q_OBJECT in
// a .cpp file, so its moc output has to be included after it.
QTEST_GUILESS_MAIN(TestNotificationService)
#include "test_notification_service.moc"
