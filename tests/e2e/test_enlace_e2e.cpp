/*
 * Follows one PC link through its whole life: no PC, connected, service gone, connected again. The
 * same PcLinkService feeds both sides under test: it brings orders to PcActions and the robot's
 * state to ServerMoxelDevice, from which MoxelController takes its status. Sign-in comes before
 * the link is built, and the fake clock decides when a lost link is tried again.
 */
#include "agent/pc_actions.h"
#include "link/moxel_http.h"
#include "link/pc_link_service.h"
#include "link/vinculo.h"
#include "robot/moxel_controller.h"
#include "robot/server_moxel_device.h"

#include "canal_falso.h"
#include "entorno_prueba.h"
#include "reloj_falso.h"
#include "servicio_local.h"

#include <QJsonDocument>
#include <QSettings>
#include <QTest>

using namespace std::chrono_literals;

// A PC linked to the real local service: the simulated robot's state arrives, a
// command sent with `moxel_service orden` is carried out and answered, and the link
// comes back by itself after the service restarts.
class TestEnlaceE2e : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void enlaceOrdenYReconexion()
    {
        EntornoPrueba entorno;
        // The data folder belongs to the test and not to the service, so the second service starts
        // with what the first one stored, the sign-in included.
        QTemporaryDir datos;
        auto servicio = std::make_unique<ServicioLocal>(QStringList{}, datos.path());
        QVERIFY(servicio->listo());
        // The client's base address contains this port, so the restarted service has to listen on
        // the same one.
        const quint16 puerto = servicio->puerto();
        moxel_http::configurar({servicio->base(), {}});
        QSettings prefs(entorno.ruta(QStringLiteral("p.ini")), QSettings::IniFormat);
        Vinculo vinculo;
        vinculo.usarAlmacen(&prefs, std::make_unique<ProteccionConLlave>(entorno.ruta(QStringLiteral("k"))));
        vinculo.cargar();
        Vinculo::usar(&vinculo);
        QCOMPARE(QCoro::waitFor(vinculo.entrar(QStringLiteral("moxel-00c0de"), QStringLiteral("481516"))).status, 200);

        // No PC yet: the command says so.
        QCOMPARE(servicio->orden(QStringLiteral("abrir_pantalla"), QStringLiteral("{}")).salida, 2);

        RelojFalso reloj;
        CanalFalso canal;
        PcActions acciones;
        QStringList pantallas;
        QObject::connect(&acciones, &PcActions::pantallaPedida, &acciones,
                         [&](const QString &pantalla) { pantallas << pantalla; });
        CanalSeguro seguro(canal);
        PcLinkService link(acciones, seguro, reloj);
        ServerMoxelDevice device(QString(), link);
        // Written before the controller is built, with the same robot id that signed in above.
        prefs.setValue("robotDeviceId", "moxel-00c0de");
        MoxelController controller(&device, &prefs, reloj);
        QTRY_VERIFY(link.conectado());
        QTRY_COMPARE(controller.status().conn, moxel::ConnState::Connected);
        QCOMPARE(controller.status().name, QStringLiteral("Moxel de Ana"));
        QCOMPARE(controller.status().owner, QStringLiteral("Ana"));
        QVERIFY(controller.status().battery > 0);
        QVERIFY(controller.status().reportedAt.has_value());

        const auto r = servicio->orden(QStringLiteral("abrir_pantalla"), QStringLiteral(R"({"pantalla":"Resumen"})"));
        // The same order ended with 2 while no PC was linked; 0 means that a PC answered it.
        QCOMPARE(r.salida, 0);
        QCOMPARE(r.respuesta.value("ok"), QJsonValue(true));
        QCOMPARE(pantallas, QStringList{QStringLiteral("Resumen")});
        const auto w = servicio->orden(QStringLiteral("whatsapp"), QStringLiteral(R"({"para":"Ana"})"));
        QCOMPARE(w.respuesta.value("voz").toString(), QStringLiteral("No pude hacerlo."));

        // The service goes away and comes back on the same port: the link returns by itself.
        servicio.reset();
        // Wait until the loss is noticed before starting the new service; otherwise the last check
        // could pass on the old connection.
        QTRY_VERIFY(!link.conectado());
        servicio = std::make_unique<ServicioLocal>(QStringList{}, datos.path(), puerto);
        QVERIFY(servicio->listo());
        // The retry runs on the fake clock: without this second it would not fall due, however
        // long the test waited.
        reloj.avanzar(1s);
        QTRY_VERIFY(link.conectado());
        Vinculo::usar(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestEnlaceE2e)
#include "test_enlace_e2e.moc"
