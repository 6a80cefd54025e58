/*
 * Drives MoxelController's notice and idea calls over HTTP and checks both the state it is left in
 * and the requests it sent. init() connects the server to _guion, so a test scripts the answer for
 * a path, runs the call to its end with QCoro::waitFor, and then looks at the controller and at
 * the request log through pedidosA(). Server, settings and script are rebuilt before each test,
 * and the HTTP layer has to be pointed at the new server before a controller sends anything.
 */
#include "link/moxel_http.h"
#include "robot/moxel_controller.h"

#include "dispositivo_falso.h"
#include "entorno_prueba.h"
#include "reloj_falso.h"
#include "servidor_falso.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

#include <qcorotask.h>

// The controller's mail notices and ideas against an in-process fake service.
class TestCorreoController : public QObject
{
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> _entorno;
    // Controllers receive a raw pointer to these settings. Each controller is a local of its test,
    // so it is gone before init() replaces them.
    std::unique_ptr<QSettings> _prefs;
    std::unique_ptr<ServidorFalso> _servidor;
    QMap<QByteArray, ServidorFalso::Guion> _guion; // by path without query
    RelojFalso _reloj;
    DispositivoFalso _device;

    // Writes the robot's id before building the controller, so it is already there whenever the
    // controller reads it. With false the key stays absent, which is how a test gets a controller
    // without a robot.
    std::unique_ptr<MoxelController> nuevo(bool vinculado = true)
    {
        if (vinculado)
            _prefs->setValue("robotDeviceId", "moxel-00c0de");
        return std::make_unique<MoxelController>(&_device, _prefs.get(), _reloj);
    }
    // Matches the whole path before the "?", so "/correo/avisos" does not pick up
    // "/correo/avisos/visto". The order of the log is kept, which lets tests take last() as the
    // newest request.
    QList<ServidorFalso::Pedido> pedidosA(const QByteArray &ruta) const
    {
        QList<ServidorFalso::Pedido> r;
        for (const auto &p : _servidor->pedidos)
            if (p.ruta.split('?').first() == ruta)
                r << p;
        return r;
    }
    // Expects a request that carries a query: for "/correo/avisos/cancelar?id=1" it parses "id=1".
    // With no "?" the whole path would be parsed as if it were the query.
    static QUrlQuery consulta(const ServidorFalso::Pedido &p)
    {
        return QUrlQuery(QString::fromLatin1(p.ruta.mid(p.ruta.indexOf('?') + 1)));
    }

    // The first notice has two unread arrivals, so marking one leaves another to prove that it was
    // not touched.
    static constexpr const char *kAvisos = R"({"avisos":[
        {"id":1,"tipo":"remitente","valor":"juan","activo":true,
         "llegados":[{"id":7,"visto":false},{"id":8,"visto":false}]},
        {"id":2,"tipo":"asunto","valor":"luz","activo":false}]})";

private Q_SLOTS:
    void init()
    {
        _entorno = std::make_unique<EntornoPrueba>();
        _prefs = std::make_unique<QSettings>(_entorno->ruta(QStringLiteral("p.ini")), QSettings::IniFormat);
        _servidor = std::make_unique<ServidorFalso>();
        _guion.clear();
        // The script is looked up when a request arrives, so a test can change an answer between
        // two calls. A path without an entry gets 404.
        _servidor->responder = [this](const ServidorFalso::Pedido &p) {
            return _guion.value(p.ruta.split('?').first(), ServidorFalso::Guion{404, "{}"});
        };
        // Must be repeated for each test, since each one has a server of its own.
        moxel_http::configurar({_servidor->base(), {}});
    }

    void leerAvisos()
    {
        auto c = nuevo();
        QSignalSpy cambios(c.get(), &MoxelController::correoAvisosChanged);
        _guion["/correo/avisos"] = {200, kAvisos};
        QCoro::waitFor(c->fetchCorreoAvisos());
        QCOMPARE(cambios.size(), 2); // loading, then loaded
        QCOMPARE(c->correoAvisos().size(), 2);
        QVERIFY(!c->avisosErr() && !c->loadingAvisos());
        // The robot's id goes out in the query of the read.
        QCOMPARE(consulta(pedidosA("/correo/avisos").last()).queryItemValue("device"), QStringLiteral("moxel-00c0de"));

        // Other statuses, wrong types and broken JSON keep the list and raise the error.
        for (const QByteArray &malo : {QByteArray(R"({"avisos":[{"id":"1"}]})"), QByteArray("{nope")}) {
            _guion["/correo/avisos"] = {200, malo};
            QCoro::waitFor(c->fetchCorreoAvisos());
            QCOMPARE(c->correoAvisos().size(), 2);
            QVERIFY(c->avisosErr());
        }
        _guion["/correo/avisos"] = {500, "{}"};
        QCoro::waitFor(c->fetchCorreoAvisos());
        QVERIFY(c->avisosErr());
        QCOMPARE(c->correoAvisos().size(), 2);
    }

    void marcarVistoEsLocalPrimero()
    {
        auto c = nuevo();
        _guion["/correo/avisos"] = {200, kAvisos};
        QCoro::waitFor(c->fetchCorreoAvisos());
        _guion["/correo/avisos/visto"] = {500, "{}"};
        // The service refuses with 500, and still the arrival ends up read: the local mark is not
        // undone when sending fails.
        QCoro::waitFor(c->marcarCorreoVisto(7));
        QVERIFY(c->correoAvisos()[0].llegados[0].visto);
        QVERIFY(!c->correoAvisos()[0].llegados[1].visto);
        QCOMPARE(consulta(pedidosA("/correo/avisos/visto").last()).queryItemValue("id"), QStringLiteral("7"));
        QCoro::waitFor(c->marcarCorreoVisto());
        QVERIFY(c->correoAvisos()[0].llegados[1].visto);
        const QUrlQuery todos = consulta(pedidosA("/correo/avisos/visto").last());
        QCOMPARE(todos.queryItemValue("todos"), QStringLiteral("1"));
        QCOMPARE(todos.queryItemValue("device"), QStringLiteral("moxel-00c0de"));
        // Everything travels in the query; the body stays empty.
        QVERIFY(pedidosA("/correo/avisos/visto").last().cuerpo.isEmpty());
    }

    void cancelarYEditar()
    {
        auto c = nuevo();
        _guion["/correo/avisos"] = {200, kAvisos};
        _guion["/correo/avisos/cancelar"] = {200, "{}"};
        QVERIFY(QCoro::waitFor(c->cancelarCorreoAviso(1)));
        QCOMPARE(consulta(pedidosA("/correo/avisos/cancelar").last()).queryItemValue("id"), QStringLiteral("1"));
        // This test never fetched the list itself, so two notices can only come from the read that
        // follows a successful cancel.
        QCOMPARE(c->correoAvisos().size(), 2); // re-read after the change

        _guion["/correo/avisos/editar"] = {200, "{}"};
        // The blanks around the value are there to show that it is trimmed before sending.
        QVERIFY(QCoro::waitFor(c->editarCorreoAviso(1, QStringLiteral("asunto"), QStringLiteral("  factura  "))));
        const auto p = pedidosA("/correo/avisos/editar").last();
        QCOMPARE(p.cabeceras.value("content-type"), QByteArray("application/json"));
        // The body holds just these two fields; the device goes in the query.
        QCOMPARE(QJsonDocument::fromJson(p.cuerpo).object(), (QJsonObject{{"tipo", "asunto"}, {"valor", "factura"}}));
        QCOMPARE(consulta(p).queryItemValue("device"), QStringLiteral("moxel-00c0de"));

        _guion["/correo/avisos/editar"] = {400, "{}"};
        _guion["/correo/avisos/cancelar"] = {404, "{}"};
        // A refusal by the service comes back as false, whichever error status it used.
        QVERIFY(!QCoro::waitFor(c->editarCorreoAviso(1, QStringLiteral("asunto"), QStringLiteral("x"))));
        QVERIFY(!QCoro::waitFor(c->cancelarCorreoAviso(1)));
    }

    void sinRobotNoSeEnviaNada()
    {
        // Without a linked robot the calls must finish at once with nothing sent. waitFor() also
        // shows that none of them hangs waiting for a link.
        auto c = nuevo(false);
        QCoro::waitFor(c->fetchCorreoAvisos());
        QCoro::waitFor(c->marcarCorreoVisto());
        QVERIFY(!QCoro::waitFor(c->cancelarCorreoAviso(1)));
        QVERIFY(!QCoro::waitFor(c->editarCorreoAviso(1, QStringLiteral("asunto"), QStringLiteral("x"))));
        QCoro::waitFor(c->fetchNotas());
        QVERIFY(!QCoro::waitFor(c->createNota(QStringLiteral("idea"))));
        QVERIFY(!QCoro::waitFor(c->deleteNota(QStringLiteral("1"))));
        QVERIFY(pedidosA("/correo/avisos").isEmpty() && pedidosA("/notas").isEmpty());
        QVERIFY(pedidosA("/notas/delete").isEmpty() && pedidosA("/correo/avisos/visto").isEmpty());
    }

    void ideas()
    {
        auto c = nuevo();
        QSignalSpy cambios(c.get(), &MoxelController::notasChanged);
        _guion["/notas"] = {200, R"({"notas":[{"id":5,"texto":"comprar pan"}]})"};
        QCoro::waitFor(c->fetchNotas());
        // As with the notices, one signal when loading starts and one when it ends.
        QCOMPARE(cambios.size(), 2);
        QCOMPARE(c->notas().size(), 1);
        // The service sends the number 5, but ideas keep their id as text.
        QCOMPARE(c->notas()[0].id, QStringLiteral("5"));
        QVERIFY(!c->loadingNotas());

        // Blank text sends nothing.
        QVERIFY(!QCoro::waitFor(c->createNota(QStringLiteral("   "))));
        // Still the single read from above.
        QCOMPARE(pedidosA("/notas").size(), 1);
        // The POST and the read share the path "/notas", and the script does not look at the
        // method, so one entry answers both.
        QVERIFY(QCoro::waitFor(c->createNota(QStringLiteral("  llamar a Juan "))));
        const auto alta = pedidosA("/notas");
        QCOMPARE(alta.size(), 3); // the POST and the re-read
        // Index 0 is the first read, 1 the POST and 2 the re-read. Here the device goes in the
        // body, unlike in the notice calls.
        QCOMPARE(QJsonDocument::fromJson(alta[1].cuerpo).object(),
                 (QJsonObject{{"device", "moxel-00c0de"}, {"texto", "llamar a Juan"}}));

        _guion["/notas/delete"] = {200, "{}"};
        QVERIFY(QCoro::waitFor(c->deleteNota(QStringLiteral("5"))));
        // The id is sent back as text, just as it is kept.
        QCOMPARE(QJsonDocument::fromJson(pedidosA("/notas/delete").last().cuerpo).object().value("id"),
                 QJsonValue("5"));
        _guion["/notas/delete"] = {500, "{}"};
        QVERIFY(!QCoro::waitFor(c->deleteNota(QStringLiteral("5"))));

        // A failed read keeps the ideas.
        _guion["/notas"] = {500, "{}"};
        QCoro::waitFor(c->fetchNotas());
        QCOMPARE(c->notas().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestCorreoController)
#include "test_correo_controller.moc"
