/*
 * Drives the finance service through real requests to a scripted local server and checks what it
 * asks for, what it keeps and what it signals. Before a test or data row runs, init() rebuilds the
 * settings, the server and its answers, then points the HTTP link at that server. controlador()
 * writes the robot id into the settings, builds the controller on them and returns a service on
 * top of that controller. A test then waits for a coroutine to finish and compares the service's
 * state with the requests the server recorded, seen through deFinanzas(). Some tests swap the
 * server's script halfway to provoke failures, which init() undoes for the next one.
 */
#include "finance/finanzas_service.h"
#include "link/moxel_http.h"
#include "robot/moxel_controller.h"

#include "dispositivo_falso.h"
#include "entorno_prueba.h"
#include "reloj_falso.h"
#include "servidor_falso.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// The 120000 serves as a mark: a test that finds it in resumen() knows the summary came from a
// read of this body. The objects in "cats_mes" end up as a plain list of names, here just "ocio".
const QByteArray kResumen = R"({"mes":{"gastos":120000,"ingresos":5,"n":3},"cats_mes":[{"categoria":"ocio"}]})";
// The salary of 2000000 is the mark for a settings read, and it differs from the 0 that the saving
// tests send.
const QByteArray kConfig = R"({"configurado":true,"sueldo":2000000,"topes_cat":{"comida":400000},"gastado_mes":9})";

} // namespace

// The finance service against a scripted server: what each operation asks, in which
// order the members go, what a failure leaves behind, and what a change costs.
class TestFinanzasService : public QObject
{
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> _entorno;
    // The controller gets this as a raw pointer, so it has to outlive the controller.
    std::unique_ptr<QSettings> _prefs;
    std::unique_ptr<ServidorFalso> _servidor;
    RelojFalso _reloj;
    DispositivoFalso _device;
    std::unique_ptr<MoxelController> _robot;
    // Status given to POST requests. The script reads it through `this` when a request arrives, so
    // a test can change it after init() has run.
    int _statusPost = 200;

    // Only the finance requests; the controller reads the robot's settings by itself.
    [[nodiscard]] QList<ServidorFalso::Pedido> deFinanzas() const
    {
        // Keeps the order of arrival, which the tests rely on when they compare positions. The
        // match is on the start of the path because the query string follows it.
        QList<ServidorFalso::Pedido> r;
        for (const auto &p : _servidor->pedidos)
            if (p.ruta.startsWith("/finanzas"))
                r << p;
        return r;
    }
    // The finance service of a controller linked to `robot`.
    std::unique_ptr<FinanzasService> controlador(const QString &robot = u"moxel-00c0de"_s)
    {
        // The id has to be in the settings before the controller is built on them. An empty string
        // stands for no linked robot.
        _prefs->setValue("robotDeviceId", robot);
        // The fixture keeps the controller and the test owns only the service, which works on a
        // raw pointer to it. A second call replaces the controller.
        _robot = std::make_unique<MoxelController>(&_device, _prefs.get(), _reloj);
        return std::make_unique<FinanzasService>(_robot.get());
    }

private Q_SLOTS:
    void init()
    {
        // Goes first because the controller points at the settings that are replaced below. Qt
        // Test uses one object for the whole run, so members still hold what the previous test
        // left.
        _robot.reset();
        _entorno = std::make_unique<EntornoPrueba>();
        _prefs = std::make_unique<QSettings>(_entorno->ruta(u"p.ini"_s), QSettings::IniFormat);
        _servidor = std::make_unique<ServidorFalso>();
        _statusPost = 200;
        // POST is decided before the paths, since reading and saving the settings share
        // "/finanzas/config" and a save would otherwise be answered with kConfig. The POST answer
        // carries no summary, so after a successful change the service has to read it again.
        _servidor->responder = [this](const ServidorFalso::Pedido &p) {
            if (p.metodo == "POST")
                return ServidorFalso::Guion{_statusPost, R"({"ok":true})"};
            if (p.ruta.startsWith("/finanzas/resumen"))
                return ServidorFalso::Guion{200, kResumen};
            if (p.ruta.startsWith("/finanzas/config"))
                return ServidorFalso::Guion{200, kConfig};
            if (p.ruta.startsWith("/finanzas/historico"))
                return ServidorFalso::Guion{200, R"({"meses":[{"off":0,"etiqueta":"dic","gastos":1}]})"};
            if (p.ruta.startsWith("/finanzas/periodo"))
                return ServidorFalso::Guion{200, R"({"p":"semana","off":-2,"movs":[{"id":"7"}]})"};
            // Other paths, such as those the controller asks for by itself, get a 404 and are left
            // out by deFinanzas().
            return ServidorFalso::Guion{404, "{}"};
        };
        // Needs the server created above, because its base address is taken here. It also undoes a
        // test that pointed the link elsewhere.
        moxel_http::configurar({_servidor->base(), {}});
        // The fake device is a plain member that lives through the whole run, so commands from an
        // earlier test would still be listed.
        _device.comandos.clear();
    }

    void lecturas()
    {
        auto c = controlador();
        QVERIFY(!c->hayResumen());
        QSignalSpy resumen(c.get(), &FinanzasService::resumenChanged);
        // waitFor() runs the event loop until the coroutine ends, so state and signals can be
        // checked on the next line.
        QCoro::waitFor(c->fetchFinanzas());
        QCOMPARE(c->resumen().mes.gastos, 120000);
        QCOMPARE(c->resumen().catsMes, QStringList{u"ocio"_s});
        QCOMPARE(resumen.size(), 1);
        // The period and the offset travel as "p=semana&off=-2", with the negative sign kept.
        const auto periodo = QCoro::waitFor(c->fetchFinPeriodo(u"semana"_s, -2));
        QVERIFY(periodo);
        QCOMPARE(periodo->movs.first().id, u"7"_s);
        QCOMPARE(QCoro::waitFor(c->fetchFinHistorico()).size(), 1);
        const auto config = QCoro::waitFor(c->fetchFinConfig());
        QVERIFY(config);
        // Read through the service and not from the returned value, which shows that a good read
        // is also stored.
        QCOMPARE(c->finConfig().topesCat.value(u"comida"_s), 400000);
        QCOMPARE(c->finConfig().gastadoMes, 9);

        QList<QByteArray> rutas;
        for (const auto &p : deFinanzas())
            rutas << p.ruta;
        // Comparing the whole list checks order and number at once: four reads, four requests,
        // with the device first in the query. The test gives no number of months, so the 12 comes
        // from the service.
        QCOMPARE(rutas,
                 (QList<QByteArray>{
                     "/finanzas/resumen?device=moxel-00c0de", "/finanzas/periodo?device=moxel-00c0de&p=semana&off=-2",
                     "/finanzas/historico?device=moxel-00c0de&meses=12", "/finanzas/config?device=moxel-00c0de"}));
    }

    void fallosDeLectura()
    {
        auto c = controlador();
        // A good read under the script of init() comes first, so there is something to keep when
        // the next one fails.
        QCoro::waitFor(c->fetchFinConfig());
        // Three answers are status 200 with valid JSON that does not fit: a text where a limit
        // should be a number, an amount of 1e30, far beyond the 9.2e18 or so a qint64 can hold,
        // and an array in place of the summary object. The history falls through to the 500.
        _servidor->responder = [](const ServidorFalso::Pedido &p) {
            if (p.ruta.startsWith("/finanzas/config"))
                return ServidorFalso::Guion{200, R"({"topes_cat":{"comida":"mucho"}})"};
            if (p.ruta.startsWith("/finanzas/periodo"))
                return ServidorFalso::Guion{200, R"({"movs":[{"monto":1e30}]})"};
            if (p.ruta.startsWith("/finanzas/resumen"))
                return ServidorFalso::Guion{200, "[]"};
            return ServidorFalso::Guion{500, "{}"};
        };
        QVERIFY(!QCoro::waitFor(c->fetchFinConfig()));
        QCOMPARE(c->finConfig().sueldo, 2000000); // the last good one stays
        // A single amount that does not fit rejects the whole period; it is neither clamped nor
        // skipped.
        QVERIFY(!QCoro::waitFor(c->fetchFinPeriodo(u"mes"_s, 0)));
        // The history returns a list and not an optional, so its failure shows as an empty list.
        QVERIFY(QCoro::waitFor(c->fetchFinHistorico()).isEmpty());
        // This call gives no result to check, so the failure is seen in hayResumen() staying
        // false.
        QCoro::waitFor(c->fetchFinanzas());
        QVERIFY(!c->hayResumen());
    }

    void cuerposEnOrden_data()
    {
        // Picks the case in the switch of cuerposEnOrden(), so the numbers here and there have to
        // stay in step.
        QTest::addColumn<int>("operacion");
        QTest::addColumn<QByteArray>("ruta");
        // Compared byte by byte, so the order of the members and the absence of spaces count, not
        // just the values.
        QTest::addColumn<QByteArray>("cuerpo");
        // The "ts" is in whole seconds: the test passes a date 999 ms past 1797350400 and the
        // fraction is dropped, where rounding would give 1797350401.
        QTest::newRow("add") << 0 << QByteArray("/finanzas")
                             << QByteArray(R"({"device":"moxel-00c0de","tipo":"gasto","monto":18000,)"
                                           R"("categoria":"comida","descripcion":"Almuerzo","ts":1797350400})");
        // An empty description is still sent as "", and the movement's "fuente" is left out.
        QTest::newRow("edit") << 1 << QByteArray("/finanzas/editar")
                              << QByteArray(R"({"device":"moxel-00c0de","id":"42","tipo":"ingreso","monto":5,)"
                                            R"("categoria":"sueldo","descripcion":"","ts":7})");
        QTest::newRow("delete") << 2 << QByteArray("/finanzas/delete")
                                << QByteArray(R"({"device":"moxel-00c0de","id":"42"})");
        // The largest qint64 has to arrive digit for digit. Passed through a double it would
        // become 9223372036854775808, one too many.
        QTest::newRow("budget") << 3 << QByteArray("/finanzas/presupuesto")
                                << QByteArray(R"({"device":"moxel-00c0de","monto":9223372036854775807})");
        // A save sends the full settings: fields the test never set go out as 0, {} or [], and are
        // not omitted.
        QTest::newRow("config") << 4 << QByteArray("/finanzas/config")
                                << QByteArray(R"({"device":"moxel-00c0de","configurado":true,"sueldo":0,)"
                                              R"("presupuesto":0,"tope_dia":0,"topes_cat":{},"cats_gasto":["finca"],)"
                                              R"("cats_ingreso":[]})");
    }
    void cuerposEnOrden()
    {
        QFETCH(int, operacion);
        QFETCH(QByteArray, ruta);
        QFETCH(QByteArray, cuerpo);
        auto c = controlador();
        // Used by the edit case only; the other cases build their request from their own
        // arguments.
        Movimiento m;
        m.id = u"42"_s;
        m.tipo = u"ingreso"_s;
        m.monto = 5;
        m.categoria = u"sueldo"_s;
        m.ts = 7;
        m.fuente = u"app"_s; // never sent
        FinConfig config;
        config.configurado = true;
        config.catsGasto = {u"finca"_s};
        config.gastadoMes = 5; // read-only, never sent
        const QDateTime fecha = QDateTime::fromSecsSinceEpoch(1797350400).addMSecs(999);
        // An ordinary function and not a coroutine: it returns the service's task as it is, so the
        // references it captures are used only during the call.
        const auto hecho = [&]() -> QCoro::Task<bool> {
            switch (operacion) {
            case 0: return c->addMovimiento(u"comida"_s, u"Almuerzo"_s, fecha, 18000, u"gasto"_s);
            case 1: return c->editMovimiento(m);
            case 2: return c->deleteMovimiento(u"42"_s);
            case 3: return c->setPresupuesto(std::numeric_limits<qint64>::max());
            default: return c->saveFinConfig(config);
            }
        };
        QVERIFY(QCoro::waitFor(hecho()));
        // The summary was read again before the answer came back.
        QCOMPARE(c->resumen().mes.gastos, 120000);
        // Taken once the operation has ended, so it holds the change and the reads that followed
        // it.
        const auto pedidos = deFinanzas();
        QCOMPARE(pedidos.first().metodo, QByteArray("POST"));
        QCOMPARE(pedidos.first().ruta, ruta);
        QCOMPARE(pedidos.first().cabeceras.value("content-type"), QByteArray("application/json"));
        QCOMPARE(pedidos.first().cuerpo, cuerpo);
        // The change goes first and the summary second; the other way round, the service would be
        // left with figures from before the change.
        QCOMPARE(pedidos.at(1).ruta, QByteArray("/finanzas/resumen?device=moxel-00c0de"));
        // Saving the settings reads them back as well.
        QCOMPARE(pedidos.size(), operacion == 4 ? 3 : 2);
        // The test sent a salary of 0 and the server answers 2000000, so the value held comes from
        // the read and not from what was sent.
        if (operacion == 4)
            QCOMPARE(c->finConfig().sueldo, 2000000);
    }

    // A service that sends the new summary with its answer: a change is one request, and
    // the summary (and the period and history read after it) have one owner.
    void unCambioEsUnPedido_data()
    {
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<int>("pedidos");
        QTest::addColumn<qint64>("gastos");
        // The 7 differs from the 120000 of kResumen, so the figure tells which source the service
        // used. One request means the POST alone.
        QTest::newRow("con resumen") << QByteArray(R"({"ok":true,"id":"9","resumen":{"mes":{"gastos":7,"n":1}}})") << 1
                                     << qint64(7);
        // A summary that does not read is not taken: one read instead, as before.
        QTest::newRow("resumen roto") << QByteArray(R"({"ok":true,"resumen":{"mes":{"gastos":"mucho"}}})") << 2
                                      << qint64(120000);
        // The plain answer of init(): the POST and one read make two requests, and the figure is
        // that of kResumen.
        QTest::newRow("sin resumen") << QByteArray(R"({"ok":true})") << 2 << qint64(120000);
    }
    void unCambioEsUnPedido()
    {
        QFETCH(QByteArray, respuesta);
        QFETCH(int, pedidos);
        QFETCH(qint64, gastos);
        auto c = controlador();
        // A copy taken before the script is replaced, so reads keep the answers of init() and only
        // the POST answer changes.
        const auto guion = _servidor->responder;
        _servidor->responder = [guion, respuesta](const ServidorFalso::Pedido &p) {
            return p.metodo == "POST" ? ServidorFalso::Guion{200, respuesta} : guion(p);
        };
        QSignalSpy resumen(c.get(), &FinanzasService::resumenChanged);
        QVERIFY(QCoro::waitFor(
            c->addMovimiento(u"comida"_s, u"Pan"_s, QDateTime::fromSecsSinceEpoch(1797350400), 7, u"gasto"_s)));
        QCOMPARE(deFinanzas().size(), pedidos);
        // One signal in the three rows: an unreadable summary in the answer must not announce a
        // change before the read that replaces it.
        QCOMPARE(resumen.size(), 1);
        QCOMPARE(c->resumen().mes.gastos, gastos);
    }

    void guardaPeriodoEHistorico()
    {
        auto c = controlador();
        // The spies are in place before the first read, so the counts below cover the whole test.
        QSignalSpy periodo(c.get(), &FinanzasService::periodoChanged);
        QSignalSpy historico(c.get(), &FinanzasService::historicoChanged);
        QCoro::waitFor(c->fetchFinPeriodo(u"semana"_s, -2));
        QCoro::waitFor(c->fetchFinHistorico());
        QCOMPARE(periodo.size(), 1);
        QCOMPARE(historico.size(), 1);
        QCOMPARE(c->periodo()->movs.first().id, u"7"_s);
        QCOMPARE(c->historico().first().etiqueta, u"dic"_s);
        // A failed read leaves what the service held.
        _servidor->responder = [](const ServidorFalso::Pedido &) { return ServidorFalso::Guion{500, "{}"}; };
        // Asks for "mes" on purpose: if a failed read replaced the stored period, p would no
        // longer be "semana".
        QVERIFY(!QCoro::waitFor(c->fetchFinPeriodo(u"mes"_s, 0)));
        // The caller gets an empty list for the failure, while historico() still holds the month
        // read earlier.
        QVERIFY(QCoro::waitFor(c->fetchFinHistorico()).isEmpty());
        // Still one: a read that fails emits nothing, so a view bound to the signal is not
        // refreshed for no reason.
        QCOMPARE(periodo.size(), 1);
        QCOMPARE(c->periodo()->p, u"semana"_s);
        QCOMPARE(c->historico().size(), 1);
    }

    void sinExitoNoRelee()
    {
        auto c = controlador();
        // A 204 is in the success range of HTTP, yet the service takes it as a failed change.
        _statusPost = 204;
        QVERIFY(!QCoro::waitFor(c->deleteMovimiento(u"1"_s)));
        QVERIFY(!QCoro::waitFor(c->saveFinConfig(FinConfig{})));
        // One request for each of the two operations. With success they would have made two and
        // three, because of the reads that follow.
        QCOMPARE(deFinanzas().size(), 2);
        QVERIFY(!c->hayResumen());
        // With the link pointed away from the fake server, the operation still ends in false and
        // does not hang. init() points it back for the next test.
        moxel_http::configurar({u"http://127.0.0.1:9"_s, {}});
        QVERIFY(!QCoro::waitFor(c->setPresupuesto(5)));
    }

    void sinIdNoPregunta()
    {
        // Without a robot id there is no "device" to send, so the service gives up before it makes
        // a request.
        auto sinRobot = controlador(QString());
        QVERIFY(!QCoro::waitFor(sinRobot->setPresupuesto(5)));
        QVERIFY(!QCoro::waitFor(sinRobot->saveFinConfig(FinConfig{})));
        QVERIFY(!QCoro::waitFor(sinRobot->fetchFinPeriodo(u"mes"_s, 0)));
        QCoro::waitFor(sinRobot->fetchFinanzas());
        auto c = controlador();
        // Here the robot is linked and it is the movement's id that is empty, which stops a delete
        // or an edit in the same way.
        QVERIFY(!QCoro::waitFor(c->deleteMovimiento(QString())));
        QVERIFY(!QCoro::waitFor(c->editMovimiento(Movimiento{})));
        // Covers both halves of the test: none of the six calls reached the server.
        QVERIFY(deFinanzas().isEmpty());
    }

    void borrarElegidosReleeFinanzasAntesDelSync()
    {
        auto c = controlador();
        // The controller is handed the reread as a callback and runs it during borrarElegidos().
        // The lambda refers to the local `c`, so it is valid only while this test runs.
        _robot->releerTrasBorrar([&c] { return c->fetchFinanzas(); });
        // A narrower script: the deletion matches its exact path, with no query after it, and the
        // summary is the only finance read that gets an answer.
        _servidor->responder = [](const ServidorFalso::Pedido &p) {
            if (p.ruta == "/borrar/elegido")
                return ServidorFalso::Guion{200, R"({"ok":true})"};
            if (p.ruta.startsWith("/finanzas/resumen"))
                return ServidorFalso::Guion{200, kResumen};
            return ServidorFalso::Guion{404, "{}"};
        };
        // An empty string is the result for success.
        QCOMPARE(QCoro::waitFor(_robot->borrarElegidos({u"fin-3"_s})), QString());
        // The summary is already there when the deletion's task ends, with no further wait, so the
        // reread is part of that task.
        QCOMPARE(c->resumen().mes.gastos, 120000);
        // Looks for the command anywhere in the list, so others sent to the device do not matter.
        QVERIFY(_device.comandos.contains(QJsonObject{{u"cmd"_s, u"sync_now"_s}}));
    }
};

QTEST_GUILESS_MAIN(TestFinanzasService)
#include "test_finanzas_service.moc"
