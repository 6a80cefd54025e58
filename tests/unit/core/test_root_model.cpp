/*
 * Checks which screen RootModel picks from the robot id, the link tokens, the connection and an
 * open panel. Without an id it is the setup; with one, the link screen appears once tokens are
 * loaded and none fits, unless the link was skipped; after that the connection chooses between
 * connecting and the desktop. An open panel covers the desktop and the connecting screen. Changes
 * made locally are checked at once, while those that need the server or the event loop are waited
 * for.
 */
#include "agent/panel_controller.h"
#include "core/root_model.h"
#include "link/moxel_http.h"
#include "link/vinculo.h"
#include "robot/moxel_controller.h"

#include "dispositivo_falso.h"
#include "entorno_prueba.h"
#include "runner_falso.h"
#include "servidor_falso.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using Pantalla = RootModel::Pantalla;

// Each test builds its own settings file, Vinculo, controller and root. The root is declared after
// the objects it is given, so it is destroyed before them.
class TestRootModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void eligeLaPantalla()
    {
        EntornoPrueba entorno;
        ServidorFalso servidor;
        // The state query is answered with the full device id, and other routes get a token.
        servidor.responder = [](const ServidorFalso::Pedido &p) {
            if (p.ruta == "/vinculo/estado")
                return ServidorFalso::Guion{200, R"({"device":"moxel-00d9b4","dueno":false})"};
            return ServidorFalso::Guion{200, R"({"token":"t"})"};
        };
        moxel_http::configurar({servidor.base(), {}});
        QSettings prefs(entorno.ruta(QStringLiteral("p.ini")), QSettings::IniFormat);
        Vinculo vinculo;
        vinculo.usarAlmacen(&prefs, nullptr);
        // Registers a local object outside this function, so it has to be withdrawn before the
        // function returns.
        Vinculo::usar(&vinculo);
        MoxelController controller(nullptr, &prefs);
        RootModel root;
        root.usarVinculo(&vinculo);
        root.setController(&controller);
        QCOMPARE(root.pantalla(), Pantalla::Configuracion);

        // The typed text has spaces and only the end of the id. The result is the device named in
        // the server's reply, so it arrives after a round trip and is waited for.
        controller.elegirRobot(QStringLiteral(" d9b4 "));
        QTRY_COMPARE(controller.robotId(), QStringLiteral("moxel-00d9b4"));
        QCOMPARE(prefs.value("robotDeviceId").toString(), QStringLiteral("moxel-00d9b4"));
        // Tokens not loaded yet: no link screen.
        QCOMPARE(root.pantalla(), Pantalla::Conectando);
        QSignalSpy cambios(&root, &RootModel::pantallaChanged);
        // Loading finds no token for this robot, and the screen moves to the link step within the
        // call, with a single signal.
        vinculo.cargar();
        QCOMPARE(root.pantalla(), Pantalla::Vinculo);
        QCOMPARE(cambios.size(), 1);

        root.saltarVinculo();
        QCOMPARE(root.pantalla(), Pantalla::Conectando);

        // Cancelling forgets the robot, in the settings too, which leads back to the setup instead
        // of the link screen.
        root.cancelarVinculo();
        QTRY_COMPARE(root.pantalla(), Pantalla::Configuracion);
        QCOMPARE(prefs.value("robotDeviceId").toString(), QString());
        Vinculo::usar(nullptr);
    }

    void tokenGuardadoPasaAConectando()
    {
        EntornoPrueba entorno;
        ServidorFalso servidor;
        servidor.responder = [](const auto &) { return ServidorFalso::Guion{200, R"({"token":"t"})"}; };
        moxel_http::configurar({servidor.base(), {}});
        QSettings prefs(entorno.ruta(QStringLiteral("p.ini")), QSettings::IniFormat);
        // Stored before the controller is built, because the controller takes its id from the
        // settings on construction.
        prefs.setValue("robotDeviceId", "moxel-00c0de");
        Vinculo vinculo;
        // No store was given, so this ends with the tokens loaded but empty, which is what brings
        // up the link screen.
        vinculo.cargar();
        MoxelController controller(nullptr, &prefs);
        RootModel root;
        root.usarVinculo(&vinculo);
        root.setController(&controller);
        QCOMPARE(root.pantalla(), Pantalla::Vinculo);
        // The server's token is held by the time this returns, so the next check needs no waiting.
        QCoro::waitFor(vinculo.entrar(QStringLiteral("moxel-00c0de"), QStringLiteral("481516")));
        QCOMPARE(root.pantalla(), Pantalla::Conectando);
    }

    void conectadoMuestraElEscritorio()
    {
        EntornoPrueba entorno;
        QSettings prefs(entorno.ruta(QStringLiteral("p.ini")), QSettings::IniFormat);
        prefs.setValue("robotDeviceId", "moxel-00c0de");
        Vinculo vinculo;
        vinculo.cargar();
        // Skipping the link for this id lets the root go past the link screen without a token.
        vinculo.saltar(QStringLiteral("moxel-00c0de"));
        DispositivoFalso device;
        MoxelController controller(&device, &prefs);
        RootModel root;
        root.usarVinculo(&vinculo);
        root.setController(&controller);
        QCOMPARE(root.pantalla(), Pantalla::Conectando);
        DeviceStatus s;
        s.conn = moxel::ConnState::Connected;
        device.publicar(s);
        QCOMPARE(root.pantalla(), Pantalla::Escritorio);
        // Losing the connection leaves the desktop again; having been connected once is not enough
        // to stay there.
        s.conn = moxel::ConnState::Connecting;
        device.publicar(s);
        QCOMPARE(root.pantalla(), Pantalla::Conectando);
    }

    void unPanelAbiertoTapaTodo()
    {
        EntornoPrueba entorno;
        QSettings prefs(entorno.ruta(QStringLiteral("p.ini")), QSettings::IniFormat);
        prefs.setValue("robotDeviceId", "moxel-00c0de");
        Vinculo vinculo;
        vinculo.cargar();
        vinculo.saltar(QStringLiteral("moxel-00c0de"));
        DispositivoFalso device;
        MoxelController controller(&device, &prefs);
        RunnerFalso runner;
        PanelController panel(runner, Plataforma::Windows);
        RootModel root;
        root.usarVinculo(&vinculo);
        root.setController(&controller);
        root.setPanel(&panel);
        DeviceStatus s;
        s.conn = moxel::ConnState::Connected;
        device.publicar(s);
        QCOMPARE(root.pantalla(), Pantalla::Escritorio);

        // Attached once the desktop is up, so it counts only what the panel causes.
        QSignalSpy cambios(&root, &RootModel::pantallaChanged);
        panel.pedirPermiso();
        QCOMPARE(root.pantalla(), Pantalla::Panel);
        // Another panel in its place is the panel view's business, not a new screen.
        panel.mostrarOrden();
        QCOMPARE(root.pantalla(), Pantalla::Panel);
        // The connection dropping meanwhile changes nothing while the panel is open.
        s.conn = moxel::ConnState::Connecting;
        device.publicar(s);
        QCOMPARE(root.pantalla(), Pantalla::Panel);
        // Closing works the screen out from the present state: the connection dropped meanwhile,
        // so the result is Conectando and not the desktop that was there before.
        panel.cerrar();
        QCOMPARE(root.pantalla(), Pantalla::Conectando);
        // One change from the desktop to the panel and one from the panel to connecting; swapping
        // panels and the dropped connection add none.
        QCOMPARE(cambios.size(), 2);
    }

    void idGuardadoSinFormaCanonicaSeCorrige()
    {
        EntornoPrueba entorno;
        ServidorFalso servidor;
        servidor.responder = [](const auto &) { return ServidorFalso::Guion{200, R"({"device":"moxel-00c0de"})"}; };
        moxel_http::configurar({servidor.base(), {}});
        QSettings prefs(entorno.ruta(QStringLiteral("p.ini")), QSettings::IniFormat);
        prefs.setValue("robotDeviceId", "MOXEL-00C0DE");
        // The upper-case id counts as valid, so it is kept at start-up and used until the server
        // gives the canonical form.
        QVERIFY(MoxelController::_idValido(QStringLiteral("MOXEL-00C0DE")));
        MoxelController controller(nullptr, &prefs);
        // Read before the event loop has run, so the reply cannot have arrived and the stored form
        // is still in use.
        QCOMPARE(controller.robotId(), QStringLiteral("MOXEL-00C0DE"));
        QTRY_COMPARE(controller.robotId(), QStringLiteral("moxel-00c0de"));
        // By the time the id is corrected exactly one query has gone out: taking over the
        // canonical form does not start a second one.
        QCOMPARE(std::count_if(servidor.pedidos.begin(), servidor.pedidos.end(),
                               [](const auto &p) { return p.ruta == "/vinculo/estado"; }),
                 1);
    }
};

QTEST_GUILESS_MAIN(TestRootModel)
#include "test_root_model.moc"
