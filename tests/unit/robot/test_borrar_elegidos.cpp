/*
 * Calls MoxelController::borrarElegidos against a scripted local server and checks the text it
 * returns, the request it sends and the commands the device receives. init gives each row a fresh
 * server and settings file and points the shared moxel_http configuration at that server. The
 * tests store the robot id before building the controller, then wait for the coroutine. An empty
 * returned text stands for success; anything else is the reason for the failure.
 */
#include "link/moxel_http.h"
#include "robot/moxel_controller.h"

#include "dispositivo_falso.h"
#include "entorno_prueba.h"
#include "reloj_falso.h"
#include "servidor_falso.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// The delete panel's call to the service, against a scripted server.
class TestBorrarElegidos : public QObject
{
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> _entorno;
    std::unique_ptr<QSettings> _prefs;
    std::unique_ptr<ServidorFalso> _servidor;
    RelojFalso _reloj;
    DispositivoFalso _device;

    // The controller reads the robot's settings by itself; only the deletions count here.
    [[nodiscard]] QList<ServidorFalso::Pedido> borrados() const
    {
        QList<ServidorFalso::Pedido> r;
        for (const auto &p : _servidor->pedidos)
            if (p.ruta == "/borrar/elegido")
                r << p;
        return r;
    }

private Q_SLOTS:
    void init()
    {
        _entorno = std::make_unique<EntornoPrueba>();
        _prefs = std::make_unique<QSettings>(_entorno->ruta(u"p.ini"_s), QSettings::IniFormat);
        _servidor = std::make_unique<ServidorFalso>();
        moxel_http::configurar({_servidor->base(), {}});
        // _device is a plain member that lives through all the rows, so a sync command from an
        // earlier row would otherwise satisfy the check in respuestas.
        _device.comandos.clear();
    }

    void respuestas_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<QString>("respuesta");
        QTest::newRow("borrado") << 200 << QByteArray(R"({"ok":true})") << QString();
        // With status 200 and ok false, the service's own error text is returned as it came; a
        // missing or empty one falls back to the fixed message.
        QTest::newRow("error del servicio")
            << 200 << QByteArray(R"({"ok":false,"error":"Eso ya no está."})") << u"Eso ya no está."_s;
        QTest::newRow("sin error") << 200 << QByteArray(R"({"ok":false})") << u"No pude borrarlo."_s;
        QTest::newRow("error vacío") << 200 << QByteArray(R"({"ok":false,"error":""})") << u"No pude borrarlo."_s;
        // Success needs the JSON value true; the text "true" ends in the failure message.
        QTest::newRow("ok como texto") << 200 << QByteArray(R"({"ok":"true"})") << u"No pude borrarlo."_s;
        QTest::newRow("no es JSON") << 200 << QByteArray("<html>") << u"No pude borrarlo."_s;
        QTest::newRow("lista") << 200 << QByteArray("[true]") << u"No pude borrarlo."_s;
        // The status outranks the body: ok true under a 500 is still a failure, and the error text
        // sent with a 401 is not shown.
        QTest::newRow("500") << 500 << QByteArray(R"({"ok":true})") << u"No pude borrarlo."_s;
        QTest::newRow("401") << 401 << QByteArray(R"({"error":"token"})") << u"No pude borrarlo."_s;
    }
    void respuestas()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, cuerpo);
        QFETCH(QString, respuesta);
        // Everything except the deletion gets a 404, so the controller's own reads cannot receive
        // the answer scripted for the row.
        _servidor->responder = [&](const ServidorFalso::Pedido &p) {
            return p.ruta == "/borrar/elegido" ? ServidorFalso::Guion{status, cuerpo} : ServidorFalso::Guion{404, "{}"};
        };
        _prefs->setValue("robotDeviceId", "moxel-00c0de");
        MoxelController c(&_device, _prefs.get(), _reloj);

        QCOMPARE(QCoro::waitFor(c.borrarElegidos({u"fin-1"_s, u"rec-2"_s})), respuesta);
        const QList<ServidorFalso::Pedido> pedidos = borrados();
        QCOMPARE(pedidos.size(), 1);
        const ServidorFalso::Pedido p = pedidos.first();
        QCOMPARE(p.metodo, QByteArray("POST"));
        QCOMPARE(p.cabeceras.value("content-type"), QByteArray("application/json"));
        const QJsonObject enviado = QJsonDocument::fromJson(p.cuerpo).object();
        QCOMPARE(enviado.value("device").toString(), u"moxel-00c0de"_s);
        QCOMPARE(enviado.value("ids").toArray(), QJsonArray({u"fin-1"_s, u"rec-2"_s}));
        // Only a deletion makes the robot synchronise at once.
        const QJsonObject sync{{u"cmd"_s, u"sync_now"_s}};
        // An empty respuesta means success, so the sync command must be present then and absent in
        // the failing rows. The list is searched, not compared whole, because other commands may
        // be in it.
        QCOMPARE(_device.comandos.contains(sync), respuesta.isEmpty());
    }

    void sinRobotNoPregunta_data()
    {
        QTest::addColumn<QString>("robot");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("sin robot") << QString() << QStringList{u"fin-1"_s};
        QTest::newRow("sin ids") << u"moxel-00c0de"_s << QStringList{};
    }
    void sinRobotNoPregunta()
    {
        QFETCH(QString, robot);
        QFETCH(QStringList, ids);
        _prefs->setValue("robotDeviceId", robot);
        MoxelController c(&_device, _prefs.get(), _reloj);
        // An empty id list gets the same answer as a missing robot, and in both cases no deletion
        // request goes out.
        QCOMPARE(QCoro::waitFor(c.borrarElegidos(ids)), u"No hay Moxel conectado."_s);
        QVERIFY(borrados().isEmpty());
    }

    void sinRed()
    {
        // Replaces the address that init set with one where the test runs no server. A failed
        // connection must end in the same text as a refusal by the service.
        moxel_http::configurar({u"http://127.0.0.1:9"_s, {}});
        _prefs->setValue("robotDeviceId", "moxel-00c0de");
        MoxelController c(&_device, _prefs.get(), _reloj);
        QCOMPARE(QCoro::waitFor(c.borrarElegidos({u"fin-1"_s})), u"No pude borrarlo."_s);
    }
};

QTEST_GUILESS_MAIN(TestBorrarElegidos)
#include "test_borrar_elegidos.moc"
