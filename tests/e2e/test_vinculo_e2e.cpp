/*
 * Links PCs to robots by claiming with a new PIN, entering the owner's PIN or resetting it with a
 * mailed code, and checks the messages for refused input along the way. Each test starts a local
 * service and builds a simulated PC, whose link becomes the process-wide one that requests use. A
 * screen model is then brought to the expected step, filled in and submitted. Success is judged
 * outside the model too, by the tokens the link holds or by the status of a request that needs
 * one. The service must be running before a screen is consulted.
 */
#include "link/moxel_http.h"
#include "link/vinculo.h"
#include "link/vinculo_screen_model.h"
#include "robot/moxel_controller.h"

#include "entorno_prueba.h"
#include "servicio_local.h"

#include <QSettings>
#include <QTest>

using Modo = VinculoScreenModel::Modo;

// The three link flows, driven through the link screen's model against the real local
// service; the token obtained is then accepted by a device-scoped endpoint.
class TestVinculoE2e : public QObject
{
    Q_OBJECT

    struct Pc
    {
        // Store first, then load, then publish: by the time the link is visible to the rest of the
        // process it already holds the tokens saved in this folder.
        explicit Pc(const QString &carpeta) : prefs(carpeta + QStringLiteral("/p.ini"), QSettings::IniFormat)
        {
            vinculo.usarAlmacen(&prefs, std::make_unique<ProteccionConLlave>(carpeta + QStringLiteral("/llave")));
            vinculo.cargar();
            Vinculo::usar(&vinculo);
        }
        // The destructor's body runs before the members are destroyed, so the shared pointer is
        // cleared while `vinculo` still exists. It clears whatever link is current, even one set
        // by another Pc.
        ~Pc() { Vinculo::usar(nullptr); }
        // Declared before `vinculo`, which keeps a pointer to it: members are destroyed in reverse
        // order, so the settings outlive the link.
        QSettings prefs;
        Vinculo vinculo;
    };

    std::unique_ptr<EntornoPrueba> _entorno;
    std::unique_ptr<ServicioLocal> _servicio;

    // `extra` goes to the service as additional arguments. The HTTP layer is pointed at its
    // address only once it is ready.
    void arrancar(QStringList extra = {})
    {
        _servicio = std::make_unique<ServicioLocal>(extra);
        QVERIFY(_servicio->listo());
        moxel_http::configurar({_servicio->base(), {}});
    }
    std::unique_ptr<VinculoScreenModel> pantalla(const QString &id, Modo esperado)
    {
        auto m = std::make_unique<VinculoScreenModel>();
        m->setRobotId(id);
        m->consultar();
        // On failure QTRY_COMPARE runs a bare `return;`, which does not compile in a function that
        // returns a value, so a void lambda holds it. A failed check therefore leaves only the
        // lambda, and the model is still returned.
        [&] { QTRY_COMPARE(m->modo(), esperado); }();
        return m;
    }
    static void enviar(VinculoScreenModel &m)
    {
        // The main action finishes asynchronously, so callers can read the result only after
        // `ocupado` drops.
        m.principal();
        QTRY_VERIFY(!m.ocupado());
    }
    int configConToken() const
    {
        // Asks for the robot's configuration with whatever link is current: the tests expect 401
        // without a valid token and 200 with one.
        return QCoro::waitFor(moxel_http::get(moxel_http::urlDelRobot(QStringLiteral("/device/config"),
                                                                      QStringLiteral("moxel-00c0de"))))
            .status;
    }

private Q_SLOTS:
    void init() { _entorno = std::make_unique<EntornoPrueba>(); }
    void cleanup() { _servicio.reset(); }

    void reclamarUnRobotSinDueno()
    {
        arrancar();
        Pc pc(_entorno->ruta());
        MoxelController controller(nullptr, &pc.prefs);
        // The short id is trimmed, lowercased and completed: " D9B4 " becomes "moxel-00d9b4".
        QCoro::waitFor(controller.setRobotId(QStringLiteral(" D9B4 ")));
        QCOMPARE(controller.robotId(), QStringLiteral("moxel-00d9b4"));

        auto m = pantalla(controller.robotId(), Modo::Crear);
        QCOMPARE(m->titulo(), QStringLiteral("Protege a Moxel-D9B4"));
        m->setPin(QStringLiteral("123456"));
        m->setPin2(QStringLiteral("123456"));
        m->setCorreo(QStringLiteral("yo@example.com"));
        enviar(*m);
        QCOMPARE(m->error(), QStringLiteral("Usa 6 números que no sean todos iguales ni seguidos (como 123456)."));
        m->setPin(QStringLiteral("271828"));
        m->setPin2(QStringLiteral("271828"));
        m->setCorreo(QStringLiteral("sin-arroba"));
        enviar(*m);
        QCOMPARE(m->error(), QStringLiteral("Ese correo no parece válido."));
        m->setCorreo(QStringLiteral(" yo@example.com "));
        enviar(*m);
        QVERIFY(m->error().isEmpty());
        QVERIFY(!pc.vinculo.falta(QStringLiteral("moxel-00d9b4")));
        // The stored text must carry the sealed prefix and must not contain the token in clear.
        const QString guardado = pc.prefs.value(QStringLiteral("vinculo_tokens")).toString();
        QVERIFY(guardado.startsWith(QStringLiteral("moxel-sellado:1:")));
        QVERIFY(!guardado.contains(*pc.vinculo.llaveDe(QStringLiteral("moxel-00d9b4"))));

        // A second PC that tries to claim it now is sent to the PIN step.
        EntornoPrueba otroEntorno;
        // Building this Pc replaces `pc` as the current link, so the requests below come from the
        // second PC.
        Pc otro(otroEntorno.ruta());
        auto m2 = std::make_unique<VinculoScreenModel>();
        m2->setRobotId(QStringLiteral("moxel-00d9b4"));
        m2->setPin(QStringLiteral("314159"));
        m2->setPin2(QStringLiteral("314159"));
        m2->setCorreo(QStringLiteral("otro@example.com"));
        // Saves the PIN directly, without consulting first, as if the robot had been claimed while
        // this screen was already at the creation step.
        QCoro::waitFor(m2->_guardarPin());
        QCOMPARE(m2->modo(), Modo::Entrar);
        QCOMPARE(m2->error(), QStringLiteral("Este Moxel ya tiene dueño. Pide el PIN."));
    }

    void entrarConElPinDelDueno()
    {
        arrancar();
        Pc pc(_entorno->ruta());
        QCOMPARE(configConToken(), 401);
        auto m = pantalla(QStringLiteral("moxel-00c0de"), Modo::Entrar);
        m->setPin(QStringLiteral("000000"));
        enviar(*m);
        QCOMPARE(m->error(), QStringLiteral("PIN incorrecto. Te quedan 4 intentos."));
        // A wrong PIN stays in the field.
        QCOMPARE(m->pin(), QStringLiteral("000000"));
        m->setPin(QStringLiteral("481516"));
        enviar(*m);
        QVERIFY(m->error().isEmpty());
        QVERIFY(pc.vinculo.tiene(QStringLiteral("moxel-00c0de")));
        QCOMPARE(configConToken(), 200);
    }

    void demasiadosIntentosBloquean()
    {
        arrancar();
        Pc pc(_entorno->ruta());
        auto m = pantalla(QStringLiteral("moxel-00c0de"), Modo::Entrar);
        m->setPin(QStringLiteral("000000"));
        // The first failure leaves 4 attempts, so the fifth one uses up the last and brings the
        // block.
        for (int i = 0; i < 5; ++i)
            enviar(*m);
        QCOMPARE(m->error(), QStringLiteral("Demasiados intentos. Prueba de nuevo en 15 min."));
        m->setPin(QStringLiteral("481516"));
        // Even the right PIN is refused during the block, and no token is stored.
        enviar(*m);
        QVERIFY(m->error().startsWith(QStringLiteral("Demasiados intentos.")));
        QVERIFY(pc.vinculo.falta(QStringLiteral("moxel-00c0de")));
    }

    void restablecerElPinConElCodigo()
    {
        arrancar();
        QString tokenViejo;
        {
            // The other PC links first and only its token is kept. Its scope closes before `pc` is
            // built, because its destructor clears the current link.
            EntornoPrueba otroEntorno;
            Pc otro(otroEntorno.ruta());
            QCOMPARE(
                QCoro::waitFor(otro.vinculo.entrar(QStringLiteral("moxel-00c0de"), QStringLiteral("481516"))).status,
                200);
            tokenViejo = *otro.vinculo.llaveDe(QStringLiteral("moxel-00c0de"));
        }
        Pc pc(_entorno->ruta());
        auto m = pantalla(QStringLiteral("moxel-00c0de"), Modo::Entrar);
        m->olvidePin();
        QTRY_COMPARE(m->modo(), Modo::Codigo);
        QVERIFY(m->texto().startsWith(QStringLiteral("Enviamos un código a a***@example.com.")));
        const QString codigo = _servicio->ultimoCodigo(QStringLiteral("moxel-00c0de"));
        QCOMPARE(codigo.size(), 6);

        // Picks a code that is certain to be wrong: "000000", or "000001" if the real one happens
        // to be "000000".
        m->setCodigo(codigo == QStringLiteral("000000") ? QStringLiteral("000001") : QStringLiteral("000000"));
        m->setPin(QStringLiteral("271828"));
        m->setPin2(QStringLiteral("271828"));
        enviar(*m);
        QCOMPARE(m->error(), QStringLiteral("Código incorrecto. Te quedan 4 intentos."));
        // Only the code is replaced; the new PIN typed for the failed attempt is still in the
        // model.
        m->setCodigo(codigo);
        enviar(*m);
        QVERIFY(m->error().isEmpty());
        QCOMPARE(configConToken(), 200);

        // Changing the PIN unlinks the other PCs.
        Vinculo soloViejo;
        QSettings prefs(_entorno->ruta(QStringLiteral("viejo.ini")), QSettings::IniFormat);
        // Writes the old token as plain JSON, to be read by a link that has no protection object.
        prefs.setValue(QStringLiteral("vinculo_tokens"), QStringLiteral("{\"moxel-00c0de\":\"%1\"}").arg(tokenViejo));
        soloViejo.usarAlmacen(&prefs, nullptr);
        soloViejo.cargar();
        Vinculo::usar(&soloViejo);
        QCOMPARE(configConToken(), 401);
        Vinculo::usar(&pc.vinculo);
        QCOMPARE(QCoro::waitFor(pc.vinculo.entrar(QStringLiteral("moxel-00c0de"), QStringLiteral("271828"))).status,
                 200);
    }

    void codigoVencido()
    {
        // With a lifetime of 0 the code has already expired when it is typed, so the test needs no
        // waiting.
        arrancar({QStringLiteral("--vence-codigo"), QStringLiteral("0")});
        Pc pc(_entorno->ruta());
        auto m = pantalla(QStringLiteral("c0de"), Modo::Entrar);
        m->olvidePin();
        QTRY_COMPARE(m->modo(), Modo::Codigo);
        m->setCodigo(_servicio->ultimoCodigo(QStringLiteral("moxel-00c0de")));
        m->setPin(QStringLiteral("271828"));
        m->setPin2(QStringLiteral("271828"));
        enviar(*m);
        QCOMPARE(m->error(), QStringLiteral("El código venció. Pide otro."));
    }

    void idsHostilesNoEncuentranNada_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("spaces") << "d9 b4";
        QTest::newRow("slashes") << "../../vinculo/entrar";
        QTest::newRow("quote") << "d9b4' OR '1'='1";
        QTest::newRow("long") << QString(500, u'a');
    }
    void idsHostilesNoEncuentranNada()
    {
        QFETCH(QString, id);
        if (!_servicio)
            arrancar();
        Pc pc(_entorno->ruta());
        // An id that cannot be completed comes back unchanged.
        QCOMPARE(QCoro::waitFor(pc.vinculo.canon(id)), id);
        // The service knows no such robot: the screen says so instead of blaming the network.
        auto m = pantalla(id, Modo::NoExiste);
        QVERIFY(m->error().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestVinculoE2e)
#include "test_vinculo_e2e.moc"
