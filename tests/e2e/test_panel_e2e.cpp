/*
 * Drives deletion of the robot's items on two levels against a local service. One test calls the
 * controller directly and checks the text it hands back for success, a repeat, a malformed list
 * and a missing token. The other sends an order through the service, over the fake channel and the
 * PC link to the panel, then deletes through the panel's model and asks for a second offer. Each
 * test gets its own linked environment, and the link in use is process-wide, so a test that swaps
 * it has to put it back.
 */
#include "agent/panel_borrar.h"
#include "agent/panel_controller.h"
#include "agent/pc_actions.h"
#include "agent/pc_organizer.h"
#include "core/arranque.h"
#include "link/moxel_http.h"
#include "link/pc_link_service.h"
#include "link/vinculo.h"
#include "robot/moxel_controller.h"

#include "ana_vinculada.h"
#include "canal_falso.h"
#include "reloj_falso.h"
#include "runner_falso.h"

#include <QSettings>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using Tipo = PanelController::PanelTipo;

// The delete chooser end to end: the local service orders "elegir_borrar", the panel
// shows the robot's pending items, and the user's picks are deleted on the service.
class TestPanelE2e : public QObject
{
    Q_OBJECT

    std::unique_ptr<AnaVinculada> _ana;

private Q_SLOTS:
    void init()
    {
        _ana = std::make_unique<AnaVinculada>();
        QVERIFY(_ana->listo());
    }
    void cleanup() { _ana.reset(); }

    void borrarElegidosContraElServicio()
    {
        MoxelController controller(nullptr, &_ana->prefs);
        // An empty string means success, and other results are the message for the user. The same
        // id is sent twice: the first call deletes it and the second finds nothing.
        QCOMPARE(QCoro::waitFor(controller.borrarElegidos({u"fin-taxi"_s})), QString());
        QCOMPARE(QCoro::waitFor(controller.borrarElegidos({u"fin-taxi"_s})), u"Eso ya no está."_s);
        // The service refuses a malformed list with 400.
        QCOMPARE(QCoro::waitFor(controller.borrarElegidos({QString()})), u"No pude borrarlo."_s);
        // Without the link token the service answers 401.
        Vinculo sinTokens;
        Vinculo::usar(&sinTokens);
        QCOMPARE(QCoro::waitFor(controller.borrarElegidos({u"fin-cafe"_s})), u"No pude borrarlo."_s);
        // `sinTokens` dies with this function, so the shared pointer goes back to the
        // environment's link before that happens.
        Vinculo::usar(&_ana->vinculo);
    }

    void elegirYBorrarDesdeElPanel()
    {
        RelojFalso reloj;
        RunnerFalso runner;
        CanalFalso canal;
        PanelController panel(runner, Plataforma::Windows);
        PcOrganizer organizador(reloj);
        PcActions acciones;
        arranque::conectarPanel(&panel, acciones, organizador);
        CanalSeguro seguro(canal);
        PcLinkService link(acciones, seguro, reloj);
        link.iniciar(u"moxel-00c0de"_s);
        // The link comes up asynchronously, and the order below needs a connected PC to receive
        // it.
        QTRY_VERIFY(link.conectado());

        const auto r = _ana->servicio.orden(u"elegir_borrar"_s, uR"({"titulo":"¿Cuál borro?"})"_s);
        QCOMPARE(r.salida, 0);
        QCOMPARE(r.respuesta.value("ok").toBool(), true);
        QCOMPARE(panel.tipo(), Tipo::Borrar);
        QCOMPARE(panel.tituloBorrar(), u"¿Cuál borro?"_s);
        // Ana's three latest demo expenses, then a reminder and a mail notice.
        QCOMPARE(panel.opciones().size(), 5);
        QCOMPARE(panel.opciones().first().dom, u"fin"_s);
        QVERIFY(panel.opciones().first().id.startsWith(u"fin-"_s));

        MoxelController controller(nullptr, &_ana->prefs);
        PanelBorrarModel modelo;
        modelo.usarReloj(reloj);
        modelo.setController(&controller);
        modelo.setPanel(&panel);
        // One of the five rows is marked and deleted, so the label below must count 4.
        modelo.alternar(1);
        modelo.borrarMarcados();
        QTRY_VERIFY(!modelo.ocupado());
        QVERIFY(modelo.error().isEmpty());
        QCOMPARE(modelo.textoBorrarTodos(), u"Borrar todos (4)"_s);
        modelo.borrarTodos();
        QTRY_VERIFY(!modelo.ocupado());
        QCOMPARE(modelo.textoBorrarTodos(), u"Borrar todos (0)"_s);
        // Time moves by hand here: 900 ms pass at once on the fake clock, and the panel must have
        // closed by then.
        reloj.avanzar(900ms);
        QCOMPARE(panel.tipo(), Tipo::Ninguno);

        // Deleted movements are gone: the next offer brings the expenses before them.
        const auto otra = _ana->servicio.orden(u"elegir_borrar"_s, u"{}"_s);
        QCOMPARE(otra.respuesta.value("ok").toBool(), true);
        QCOMPARE(panel.opciones().size(), 3);
        QCOMPARE(panel.opciones().first().dom, u"fin"_s);
    }
};

QTEST_GUILESS_MAIN(TestPanelE2e)
#include "test_panel_e2e.moc"
