/*
 * Drives AgendaService through real HTTP calls to a scripted local server, with a fake clock and a
 * fake robot device. init() builds the server and settings anew and points moxel_http at the
 * server; a test then fills _guion with replies, calls nuevo() and awaits the service's
 * coroutines. Results are read from three sides: the service's lists and flags, the requests the
 * server recorded, and the commands the device received. The settings outlive a service, so
 * calling nuevo() again within one test plays a restart. That is how the migration tests follow
 * stored entries from one start to the next.
 */
#include "link/moxel_http.h"
#include "planner/agenda_service.h"
#include "robot/moxel_controller.h"

#include "dispositivo_falso.h"
#include "entorno_prueba.h"
#include "reloj_falso.h"
#include "servidor_falso.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// Declared before the first QFETCH: a release build instantiates the type's metatype there.
Q_DECLARE_METATYPE(ServidorFalso::Guion)

// The agenda service against a fake service: request bodies and their order, list
// replies good and bad, and the one-time upload of reminders an older version kept here.
class TestAgendaService : public QObject
{
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> _entorno;
    // Shared by the services a test creates one after another, so what one start saves is what the
    // next one finds.
    std::unique_ptr<QSettings> _prefs;
    std::unique_ptr<ServidorFalso> _servidor;
    QMap<QByteArray, ServidorFalso::Guion> _guion; // by method and path, e.g. "GET /reminders"
    // init() does not set this back, and reintentoTrasPlazoNoDuplica() moves it forward. Tests
    // that need dates around now take them from ahora() instead of repeating this constant.
    RelojFalso _reloj{QDateTime(QDate(2026, 12, 15), QTime(10, 0))};
    // Also kept from test to test; init() just empties its command list.
    DispositivoFalso _device;

    // The robot's controller and its agenda, as start-up builds them.
    struct Agenda
    {
        // Must stay declared before agenda. Members are destroyed in reverse order, so the
        // service, which was given a raw pointer to this controller, goes first.
        std::unique_ptr<MoxelController> robot;
        std::unique_ptr<AgendaService> agenda;
        AgendaService *operator->() const { return agenda.get(); }
        [[nodiscard]] AgendaService *get() const { return agenda.get(); }
    };
    // One call is one program start: a new controller and service over the same settings, device
    // and clock. Let the earlier Agenda go out of scope first when a test plays a restart.
    Agenda nuevo()
    {
        auto robot = std::make_unique<MoxelController>(&_device, _prefs.get(), _reloj);
        auto agenda = std::make_unique<AgendaService>(robot.get(), _prefs.get(), _reloj);
        // Moving the unique_ptrs leaves the objects where they are, so the raw controller pointer
        // handed to the service stays valid.
        return {std::move(robot), std::move(agenda)};
    }
    // Filters the server's record by method and path, keeping its order, so index 0 is the first
    // matching request. The query string is cut off before comparing; a test that cares about it
    // has to look at ruta itself.
    QList<ServidorFalso::Pedido> pedidosA(const QByteArray &metodo, const QByteArray &ruta) const
    {
        QList<ServidorFalso::Pedido> r;
        for (const auto &p : _servidor->pedidos)
            if (p.metodo == metodo && p.ruta.split('?').first() == ruta)
                r << p;
        return r;
    }
    static QByteArray lista(const char *clave, const QJsonArray &a)
    {
        return QJsonDocument(QJsonObject{{QLatin1String(clave), a}}).toJson(QJsonDocument::Compact);
    }
    // Goes through CalendarEvent::toJson() so that the stored entries use the application's own
    // keys and date format, and follow along if those change.
    static QJsonObject evento(const QString &id, const QString &titulo, const QDateTime &inicio)
    {
        CalendarEvent e;
        e.id = id;
        e.title = titulo;
        e.start = inicio;
        return e.toJson();
    }

private Q_SLOTS:
    // Qt Test runs this before every test function and every data row, so rows share no requests,
    // scripts or settings.
    void init()
    {
        _entorno = std::make_unique<EntornoPrueba>();
        _prefs = std::make_unique<QSettings>(_entorno->ruta(u"p.ini"_s), QSettings::IniFormat);
        // The id that request bodies carry as "device". Without it the service asks for nothing,
        // which sinRobotNadaSePide() relies on.
        _prefs->setValue(u"robotDeviceId"_s, u"moxel-00c0de"_s);
        _servidor = std::make_unique<ServidorFalso>();
        _guion.clear();
        // The script is looked up when a request arrives, not when the service is built, so a test
        // can change _guion between two calls. A path with no entry gets a 404, which keeps a
        // forgotten script from looking like success.
        _servidor->responder = [this](const ServidorFalso::Pedido &p) {
            return _guion.value(p.metodo + ' ' + p.ruta.split('?').first(), ServidorFalso::Guion{404, "{}"});
        };
        // Has to come after the server exists, since it hands over the address of this test's
        // server.
        moxel_http::configurar({_servidor->base(), {}});
        _device.comandos.clear();
    }

    // Follows one creation from end to end: the POST, the new read of the list, the change signal
    // and the command to the robot. The title contains quotation marks to prove that it is escaped
    // on the way out and restored on the way back.
    void crearEnviaEnOrdenYReleeLaLista()
    {
        _guion["POST /reminders"] = {200, R"({"ok":true,"id":"r9"})"};
        _guion["GET /reminders"] = {200, "{\"reminders\":[{\"id\":\"r9\",\"titulo\":\"Medicina \\\"ya\\\"\"}]}"};
        auto c = nuevo();
        NuevoRecordatorio r;
        r.tipo = u"alarma"_s;
        r.titulo = u"Medicina \"ya\""_s;
        r.recurrencia = u"diaria"_s;
        r.horas = u"08:00,14:00"_s;
        QSignalSpy lista(c.get(), &AgendaService::remindersChanged);
        QVERIFY(QCoro::waitFor(c->createReminder(r)));
        const auto posts = pedidosA("POST", "/reminders");
        QCOMPARE(posts.size(), 1);
        // Compared as bytes, not as parsed JSON, so key order and spacing are fixed too. The order
        // is not alphabetical, which is how QJsonObject would write it. Fields the test left unset
        // still travel with their defaults, such as "at_s":0 and "cat":"general".
        QCOMPARE(
            posts[0].cuerpo,
            QByteArray("{\"device\":\"moxel-00c0de\",\"tipo\":\"alarma\",\"titulo\":\"Medicina \\\"ya\\\"\",\"at_s\":0,"
                       R"("recurrencia":"diaria","dias":"","leads":"","cat":"general","horas":"08:00,14:00",)"
                       R"("dia_completo":false})"));
        QCOMPARE(posts[0].cabeceras.value("content-type"), QByteArray("application/json"));
        // A lower bound, because the number of times the signal fires during a creation is not
        // part of what is tested.
        QVERIFY(lista.count() >= 1);
        // No waiting here: the task returned by createReminder() finishes after the list has been
        // read again.
        QCOMPARE(c->reminders().size(), 1);
        QCOMPARE(c->reminders()[0].titulo, u"Medicina \"ya\""_s);
        // The command to the robot may come after the task has finished, so this one polls.
        QTRY_VERIFY(!_device.comandos.isEmpty());
        QCOMPARE(_device.comandos.last().value("cmd"_L1).toString(), u"sync_now"_s);
        QVERIFY(!c->loadingReminders());
    }

    // Covers delete and toggle, whose bodies carry the device and the reminder id, and what each
    // does when the service refuses.
    void borrarYAlternar()
    {
        _guion["POST /reminders/delete"] = {200, R"({"ok":true})"};
        _guion["POST /reminders/toggle"] = {500, R"({})"};
        _guion["GET /reminders"] = {200, R"({"reminders":[]})"};
        auto c = nuevo();
        // An empty id is turned down before any request is made, as the next line confirms.
        QVERIFY(!QCoro::waitFor(c->deleteReminder(QString())));
        QVERIFY(pedidosA("POST", "/reminders/delete").isEmpty());
        QVERIFY(QCoro::waitFor(c->deleteReminder(u"42"_s)));
        QCOMPARE(pedidosA("POST", "/reminders/delete")[0].cuerpo, QByteArray(R"({"device":"moxel-00c0de","id":"42"})"));
        // The deletion may already have caused reads, so the toggle is measured against this count
        // and not against zero.
        const auto lecturas = pedidosA("GET", "/reminders").size();
        QCoro::waitFor(c->toggleReminder(u"42"_s, false));
        QCOMPARE(pedidosA("POST", "/reminders/toggle")[0].cuerpo,
                 QByteArray(R"({"device":"moxel-00c0de","id":"42","enabled":false})"));
        // Re-read whatever the answer was.
        QCOMPARE(pedidosA("GET", "/reminders").size(), lecturas + 1);
        // The same deletion that succeeded above must report false once the service answers 500.
        _guion["POST /reminders/delete"] = {500, R"({})"};
        QVERIFY(!QCoro::waitFor(c->deleteReminder(u"42"_s)));
    }

    void respuestasDeLista_data()
    {
        QTest::addColumn<ServidorFalso::Guion>("segunda");
        QTest::addColumn<QStringList>("ids");
        // What the first read leaves behind. The order is by time due, where next_s takes
        // precedence over at_s: b has at_s 300 but next_s 100, so it comes before a at 200.
        const QStringList previos{u"b"_s, u"a"_s};
        // A missing or null list is a valid answer meaning no reminders, and empties what was
        // there. An error status, a list of the wrong type or broken JSON is no answer, and the
        // previous list stays.
        QTest::newRow("falta la lista") << ServidorFalso::Guion{200, "{}"} << QStringList{};
        QTest::newRow("lista nula") << ServidorFalso::Guion{200, R"({"reminders":null})"} << QStringList{};
        QTest::newRow("500") << ServidorFalso::Guion{500, "{}"} << previos;
        QTest::newRow("no es lista") << ServidorFalso::Guion{200, R"({"reminders":"x"})"} << previos;
        QTest::newRow("json roto") << ServidorFalso::Guion{200, "{roto"} << previos;
        // Bad elements are skipped one by one without rejecting the list: 1 and "x" are not
        // objects, while the numeric id 7 is accepted and becomes the text "7".
        QTest::newRow("no objetos") << ServidorFalso::Guion{200, R"({"reminders":[1,"x",{"id":7}]})"}
                                    << QStringList{u"7"_s};
    }
    // Fills the list with a good answer first, because an empty list at the start could not tell
    // "kept" from "cleared".
    void respuestasDeLista()
    {
        QFETCH(ServidorFalso::Guion, segunda);
        QFETCH(QStringList, ids);
        _guion["GET /reminders"] = {200, R"({"reminders":[{"id":"a","at_s":200},{"id":"b","at_s":300,"next_s":100}]})"};
        auto c = nuevo();
        QCoro::waitFor(c->fetchReminders());
        // Changes the reply under the same service, so the second read meets the list the first
        // one left.
        _guion["GET /reminders"] = segunda;
        QCoro::waitFor(c->fetchReminders());
        QStringList obtenidos;
        for (const Reminder &r : c->reminders())
            obtenidos << r.id;
        QCOMPARE(obtenidos, ids);
        QVERIFY(!c->loadingReminders());
    }

    // Two reads overlap and the older one answers last: the list keeps the newer answer.
    void respuestaViejaNoReemplaza_data()
    {
        QTest::addColumn<QByteArray>("ruta");
        QTest::addColumn<QByteArray>("vieja");
        QTest::addColumn<QByteArray>("nueva");
        QTest::addColumn<int>("lista"); // 0 reminders, 1 calendar, 2 recos
        QTest::newRow("recordatorios") << QByteArray("/reminders") << QByteArray(R"({"reminders":[{"id":"viejo"}]})")
                                       << QByteArray(R"({"reminders":[{"id":"nuevo"}]})") << 0;
        QTest::newRow("calendario") << QByteArray("/gcal/agenda")
                                    << QByteArray(R"({"events":[{"id":"viejo","startMs":1000,"prov":"google"}]})")
                                    << QByteArray(R"({"events":[{"id":"nuevo","startMs":1000,"prov":"google"}]})") << 1;
        QTest::newRow("recomendaciones") << QByteArray("/agenda/recomendaciones")
                                         << QByteArray(R"({"recos":[{"id":"viejo"}]})")
                                         << QByteArray(R"({"recos":[{"id":"nuevo"}]})") << 2;
    }
    // Holds both replies at the server and releases them in reverse order, which makes the race
    // the same on every run.
    void respuestaViejaNoReemplaza()
    {
        QFETCH(QByteArray, ruta);
        QFETCH(QByteArray, vieja);
        QFETCH(QByteArray, nueva);
        QFETCH(int, lista);
        int llegados = 0;
        // Replaces the responder from init(), since _guion can neither count arrivals nor hold a
        // reply back.
        _servidor->responder = [&](const ServidorFalso::Pedido &p) {
            if (p.ruta.split('?').first() != ruta)
                return ServidorFalso::Guion{404, "{}"};
            // The first request to arrive gets the old list and later ones the new list, whatever
            // the timing.
            ServidorFalso::Guion g{200, ++llegados == 1 ? vieja : nueva};
            g.retener = true;
            return g;
        };
        auto c = nuevo();
        // Picks the read for this row. The explicit return type makes the three branches one kind
        // of task.
        const auto leer = [&]() -> QCoro::Task<> {
            if (lista == 0)
                return c->fetchReminders();
            if (lista == 1)
                return c->fetchGCalEvents();
            return c->fetchRecos();
        };
        const auto ids = [&] {
            QStringList r;
            if (lista == 0)
                for (const Reminder &x : c->reminders())
                    r << x.id;
            else if (lista == 1)
                for (const CalendarEvent &x : c->eventos())
                    r << x.id;
            else
                for (const QJsonObject &x : c->recos())
                    r << x.value("id"_L1).toString();
            return r;
        };
        QCoro::Task<> primera = leer();
        // The first request must have reached the server before the second read starts; otherwise
        // llegados could give the old answer to the newer read.
        QTRY_COMPARE(_servidor->retenidos(), 1);
        QCoro::Task<> segunda = leer();
        QTRY_COMPARE(_servidor->retenidos(), 2);
        // Index 1 is the second held reply, so the newer read finishes while the older one is
        // still waiting.
        _servidor->soltar(1);
        QCoro::waitFor(std::move(segunda));
        QCOMPARE(ids(), QStringList{u"nuevo"_s});
        _servidor->soltar(0);
        // The late read still has to run to its end: it leaves the list alone but must not leave a
        // loading flag set, as the checks below show.
        QCoro::waitFor(std::move(primera));
        QCOMPARE(ids(), QStringList{u"nuevo"_s});
        QVERIFY(!c->loadingReminders());
        QVERIFY(!c->loadingEventos());
    }

    // Feeds one answer of each kind with good and bad elements mixed, then failing answers, to see
    // that the earlier data survives.
    void recosCalendarioYClima()
    {
        _guion["GET /agenda/recomendaciones"] = {200, R"({"recos":[{"id":1,"tipo":"libre","vence_s":5},"x"]})"};
        // Two of the five elements survive. The one with prov "moxel" is left out for its origin,
        // the one with a null startMs has no time to be placed at, and 5 is not an object.
        _guion["GET /gcal/agenda"] = {200,
                                      R"({"events":[{"id":"g","title":"B","startMs":2000000000000,"prov":"google"},)"
                                      R"({"id":"m","title":"Propio","startMs":1000,"prov":"moxel"},)"
                                      R"({"id":"o","title":"A","startMs":1900000000000,"endMs":1,"prov":"ms"},)"
                                      R"({"id":"n","startMs":null}, 5]})"};
        _guion["GET /clima"] = {200, R"({"ok":true,"temp":21.7,"cond":"Soleado"})"};
        auto c = nuevo();
        QCoro::waitFor(c->fetchRecos());
        QCOMPARE(c->recos().size(), 1);
        QCoro::waitFor(c->fetchGCalEvents());
        QCOMPARE(c->eventos().size(), 2);
        // Events are ordered by start, so A at 1900000000000 comes before B at 2000000000000
        // although it was sent later.
        QCOMPARE(c->eventos()[0].title, u"A"_s);
        QCOMPARE(c->eventos()[0].source, CalSource::outlook);
        // An end of 1 lies before the start, so the end is dropped and the event itself kept.
        QVERIFY(!c->eventos()[0].end.has_value());
        QVERIFY(!c->loadingEventos());
        QSignalSpy clima(c.get(), &AgendaService::climaChanged);
        QCoro::waitFor(c->fetchClima());
        // The temperature is cut, not rounded: 21.7 is shown as 21.
        QCOMPARE(c->clima(), u"21° · Soleado"_s);
        QCOMPARE(clima.count(), 1);
        _guion["GET /agenda/recomendaciones"] = {500, "{}"};
        // The status is 200 but events is an object and not a list, so this counts as a failed
        // read just like the 500 above.
        _guion["GET /gcal/agenda"] = {200, R"({"events":{}})"};
        QCoro::waitFor(c->fetchRecos());
        QCoro::waitFor(c->fetchGCalEvents());
        QCOMPARE(c->recos().size(), 1);
        QCOMPARE(c->eventos().size(), 2);
    }

    // In the rows where the service refuses, two entries stay and are sent at both later starts,
    // hence 2 × 2 = 4 further creations.
    void migracion_data()
    {
        QTest::addColumn<int>("estadoCrear");
        QTest::addColumn<int>("creacionesPrimera");
        QTest::addColumn<int>("quedan"); // after each start
        QTest::addColumn<int>("creacionesDespues"); // in the two starts that follow
        QTest::newRow("sube") << 200 << 2 << 0 << 0;
        // Nothing the service did not take counts as uploaded: the entries stay and go
        // again at every start, until the service has them or their time has passed.
        QTest::newRow("500") << 500 << 2 << 2 << 4;
        QTest::newRow("401") << 401 << 2 << 2 << 4;
    }
    // Plays four starts over the same settings: the first upload, two more with the same answer
    // from the service, and a last one in which it accepts.
    void migracion()
    {
        QFETCH(int, estadoCrear);
        QFETCH(int, creacionesPrimera);
        QFETCH(int, quedan);
        QFETCH(int, creacionesDespues);
        const QDateTime ahora = _reloj.ahora();
        // Two entries are due for upload. The past one is counted at first but never sent, the
        // seed entry goes although its date is in the future, and the bare 7 is not an entry at
        // all. They are stored out of time order on purpose.
        const QJsonArray locales{evento(u"x1"_s, u"Futuro 1"_s, ahora.addDays(2)),
                                 evento(u"x0"_s, u"Pasado"_s, ahora.addDays(-1)),
                                 evento(u"e1"_s, u"Semilla"_s, ahora.addDays(3)),
                                 evento(u"x2"_s, u"Futuro 2"_s, ahora.addDays(1)), QJsonValue(7)};
        _prefs->setValue(u"provisioned"_s, true);
        _prefs->setValue(u"agenda.events"_s, QString::fromUtf8(QJsonDocument(locales).toJson()));
        _guion["POST /reminders"] = {estadoCrear, R"({"ok":true})"};
        _guion["GET /reminders"] = {200, R"({"reminders":[]})"};
        {
            // The inner block destroys this service before the next start is played; two living
            // services would both work on the same stored entries.
            auto c = nuevo();
            QCOMPARE(c->localEvents().size(), 3); // the seed entry is gone at once
            // Nothing has been called yet: building the service is enough to set the upload going.
            QTRY_COMPARE(pedidosA("POST", "/reminders").size(), creacionesPrimera);
            QTRY_VERIFY(!c->migrandoAgenda());
            QCoro::waitFor(c->fetchReminders());
            // A read of the list after the migration must not set off a second round of uploads.
            QCOMPARE(pedidosA("POST", "/reminders").size(), creacionesPrimera);
            // Starting from 3 local entries, acceptance leaves 0 and refusal leaves 2, so the past
            // entry disappears in both cases.
            QCOMPARE(c->localEvents().size(), quedan);
            // Earliest first, each as a one-off reminder at its start, under a key of its own.
            const auto subidas = pedidosA("POST", "/reminders");
            // Futuro 2 is stored last but is due tomorrow, a day before Futuro 1, so it has to go
            // first.
            QVERIFY(subidas[0].cuerpo.contains("\"titulo\":\"Futuro 2\""));
            QVERIFY(subidas[0].cuerpo.contains("\"at_s\":" + QByteArray::number(ahora.addDays(1).toSecsSinceEpoch())));
            QVERIFY(subidas[0].cuerpo.contains("\"dia_completo\":false,\"id\":\"pc-"));
            QVERIFY(QJsonDocument::fromJson(subidas[0].cuerpo)["id"]
                    != QJsonDocument::fromJson(subidas[1].cuerpo)["id"]);
            // The robot hears of them once, not once per reminder.
            const auto avisos = std::count_if(_device.comandos.cbegin(), _device.comandos.cend(),
                                              [](const QJsonObject &o) { return o["cmd"] == u"sync_now"_s; });
            // With nothing accepted there is nothing new for the robot to fetch, so it gets no
            // command.
            QCOMPARE(int(avisos), estadoCrear == 200 ? 1 : 0);
        }
        _prefs->sync();
        // Holds in the rows where the service refused as well, so this flag alone does not mean
        // the entries were uploaded; those still stored are sent again.
        QCOMPARE(_prefs->value(u"agenda.migrada"_s).toBool(), true);
        QCOMPARE(_prefs->value(u"agenda.seed_purged"_s).toBool(), true);
        for (int arranque = 0; arranque < 2; ++arranque) {
            auto c = nuevo();
            QCoro::waitFor(c->fetchReminders());
            QTRY_VERIFY(!c->migrandoAgenda());
            QCOMPARE(c->localEvents().size(), quedan);
        }
        // The total over three starts: 2 + 0 when the service accepts, 2 + 4 = 6 when it refuses.
        QCOMPARE(pedidosA("POST", "/reminders").size(), creacionesPrimera + creacionesDespues);
        // Once the service takes them, they are gone for good.
        _guion["POST /reminders"] = {200, R"({"ok":true})"};
        {
            auto c = nuevo();
            QCoro::waitFor(c->fetchReminders());
            QTRY_VERIFY(!c->migrandoAgenda());
            QVERIFY(c->localEvents().isEmpty());
        }
        _prefs->sync();
        // Looks at the stored text as well, since an empty list in memory would not show that the
        // entries had left the settings.
        QVERIFY(!_prefs->value(u"agenda.events"_s).toString().contains(u"Futuro"_s));
    }

    // The service stores the reminder but its answer is lost to the deadline: the entry
    // is sent again at the next start under the same key, and the service, which knows
    // that key, stores nothing twice.
    void reintentoTrasPlazoNoDuplica()
    {
        // Stays in scope across both starts, as the real service's storage would.
        QMap<QString, QByteArray> guardados; // the fake service's reminders, by id
        bool primera = true;
        _servidor->responder = [&](const ServidorFalso::Pedido &p) {
            if (p.metodo == "GET")
                return ServidorFalso::Guion{200, R"({"reminders":[]})"};
            if (p.ruta != "/reminders")
                return ServidorFalso::Guion{404, "{}"};
            const QString id = QJsonDocument::fromJson(p.cuerpo)["id"].toString();
            // A known key is answered as a success without storing, so the client can drop its
            // entry.
            if (!id.isEmpty() && guardados.contains(id))
                return ServidorFalso::Guion{200, "{\"ok\":true,\"id\":\"" + id.toUtf8() + "\"}"};
            // A body without an id gets a running number as its key. Two sends without an id would
            // then show up as two reminders and fail the size check at the end.
            guardados.insert(id.isEmpty() ? QString::number(guardados.size()) : id, p.cuerpo);
            ServidorFalso::Guion g{200, "{\"ok\":true,\"id\":\"" + id.toUtf8() + "\"}"};
            // True for the first creation and false from then on, so the first answer alone is
            // held back, after the reminder has been stored.
            g.retener = std::exchange(primera, false);
            return g;
        };
        _prefs->setValue(u"provisioned"_s, true);
        _prefs->setValue(
            u"agenda.events"_s,
            QString::fromUtf8(
                QJsonDocument(QJsonArray{evento(u"x1"_s, u"Dentista"_s, _reloj.ahora().addDays(2))}).toJson()));
        {
            auto c = nuevo();
            // The request must be waiting at the server before the clock moves, so that the
            // deadline runs out on a reminder already stored.
            QTRY_COMPARE(_servidor->retenidos(), qsizetype(1));
            // Spends the whole deadline on the fake clock, without waiting for it in real time.
            _reloj.avanzar(moxel_http::kPlazo);
            QTRY_VERIFY(!c->migrandoAgenda());
            QCOMPARE(c->localEvents().size(), 1); // a lost answer is no upload
        }
        auto c = nuevo();
        // Counts both starts: the send whose answer was lost and its repeat.
        QTRY_COMPARE(pedidosA("POST", "/reminders").size(), 2);
        QTRY_VERIFY(!c->migrandoAgenda());
        QVERIFY(c->localEvents().isEmpty());
        QCOMPARE(guardados.size(), 1);
        const auto subidas = pedidosA("POST", "/reminders");
        // Equal bytes mean an equal id, so the key is the same at every attempt and not drawn
        // anew.
        QCOMPARE(subidas[1].cuerpo, subidas[0].cuerpo);
        // The responder above holds references to guardados and primera, which end with this
        // function, so it is replaced before they do.
        _servidor->responder = [](const ServidorFalso::Pedido &) { return ServidorFalso::Guion{404, "{}"}; };
    }

    // Removes the id that init() stored, before the service is built. Reads then finish without a
    // request, and a creation reports false.
    void sinRobotNadaSePide()
    {
        _prefs->remove(u"robotDeviceId"_s);
        auto c = nuevo();
        QCoro::waitFor(c->fetchReminders());
        QVERIFY(!QCoro::waitFor(c->createReminder({})));
        QCoro::waitFor(c->fetchRecos());
        QCoro::waitFor(c->fetchGCalEvents());
        QCoro::waitFor(c->fetchClima());
        QVERIFY(pedidosA("GET", "/reminders").isEmpty());
        QVERIFY(pedidosA("POST", "/reminders").isEmpty());
        QVERIFY(pedidosA("GET", "/clima").isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestAgendaService)
#include "test_agenda_service.moc"
