/*
 * Checks how a robot's mail notices and ideas are read, changed and protected against bad answers,
 * with the service's replies scripted by path in _guion. Both services take the robot from one
 * MoxelController, which finds its id in the preferences; without an id nothing is sent. A read
 * replaces the list only when the answer is good, so a failure leaves the last good list on show.
 * Cancelling a notice or adding an idea is followed by a new read, while marking mail as seen
 * changes the local list first.
 */
#include "ideas/notas_service.h"
#include "link/moxel_http.h"
#include "mail/avisos_correo_service.h"
#include "robot/moxel_controller.h"

#include "dispositivo_falso.h"
#include "entorno_prueba.h"
#include "reloj_falso.h"
#include "servicio_guionado.h"

#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

#include <qcorotask.h>

// The mail notices' and the ideas' services against an in-process fake service.
class TestAvisosCorreoService
    : public QObject
    , ConServicioGuionado
{
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> _entorno;
    std::unique_ptr<QSettings> _prefs;
    RelojFalso _reloj;
    DispositivoFalso _device;
    // Built from pointers to _device and _prefs, so it is declared after them and destroyed before
    // them.
    std::unique_ptr<MoxelController> _robot;

    // Both services of one robot, as start-up builds them.
    struct Ambos
    {
        // Both services get the controller as a raw pointer, so an Ambos must not be used once
        // _robot has been replaced.
        AvisosCorreoService avisos;
        NotasService notas;
    };

    // Call it once per test: a second call replaces the controller that the first pair works with.
    // With vinculado false the preferences hold no robot id.
    std::unique_ptr<Ambos> nuevo(bool vinculado = true)
    {
        if (vinculado)
            _prefs->setValue("robotDeviceId", "moxel-00c0de");
        _robot = std::make_unique<MoxelController>(&_device, _prefs.get(), _reloj);
        // The two services are built in place from the braces. They are QObjects, which can be
        // neither copied nor moved, so passing them through std::make_unique would not compile.
        return std::unique_ptr<Ambos>(new Ambos{AvisosCorreoService(_robot.get()), NotasService(_robot.get())});
    }

    // The first notice has two unseen arrivals, 7 and 8, so a test can tell marking one from
    // marking all.
    static constexpr const char *kAvisos = R"({"avisos":[
        {"id":1,"tipo":"remitente","valor":"juan","activo":true,
         "llegados":[{"id":7,"visto":false},{"id":8,"visto":false}]},
        {"id":2,"tipo":"asunto","valor":"luz","activo":false}]})";

private Q_SLOTS:
    void init()
    {
        _entorno = std::make_unique<EntornoPrueba>();
        _prefs = std::make_unique<QSettings>(_entorno->ruta(QStringLiteral("p.ini")), QSettings::IniFormat);
        armarServicio();
    }

    void leerAvisos()
    {
        auto c = nuevo();
        QSignalSpy cambios(&c->avisos, &AvisosCorreoService::correoAvisosChanged);
        _guion["/correo/avisos"] = {200, kAvisos};
        QCoro::waitFor(c->avisos.fetchCorreoAvisos());
        QCOMPARE(cambios.size(), 2); // loading, then loaded
        QCOMPARE(c->avisos.correoAvisos().size(), 2);
        QVERIFY(!c->avisos.avisosErr() && !c->avisos.loadingAvisos());
        // The robot goes in the query of the address, not in a header or a body.
        QCOMPARE(consulta(pedidosA("/correo/avisos").last()).queryItemValue("device"), QStringLiteral("moxel-00c0de"));

        // Other statuses, wrong types and broken JSON keep the list and raise the error.
        for (const QByteArray &malo : {QByteArray(R"({"avisos":[{"id":"1"}]})"), QByteArray("{nope")}) {
            // Both bodies arrive with status 200, so the error must come from reading them: the
            // first has its id as text instead of a number, the second is no JSON.
            _guion["/correo/avisos"] = {200, malo};
            QCoro::waitFor(c->avisos.fetchCorreoAvisos());
            QCOMPARE(c->avisos.correoAvisos().size(), 2);
            QVERIFY(c->avisos.avisosErr());
        }
        // Here the status alone is the fault.
        _guion["/correo/avisos"] = {500, "{}"};
        QCoro::waitFor(c->avisos.fetchCorreoAvisos());
        QVERIFY(c->avisos.avisosErr());
        QCOMPARE(c->avisos.correoAvisos().size(), 2);
    }

    void marcarVistoEsLocalPrimero()
    {
        auto c = nuevo();
        _guion["/correo/avisos"] = {200, kAvisos};
        QCoro::waitFor(c->avisos.fetchCorreoAvisos());
        // The service refuses, so a mark that shows afterwards can only have been made locally,
        // and it is not taken back.
        _guion["/correo/avisos/visto"] = {500, "{}"};
        QCoro::waitFor(c->avisos.marcarCorreoVisto(7));
        QVERIFY(c->avisos.correoAvisos()[0].llegados[0].visto);
        QVERIFY(!c->avisos.correoAvisos()[0].llegados[1].visto);
        QCOMPARE(consulta(pedidosA("/correo/avisos/visto").last()).queryItemValue("id"), QStringLiteral("7"));
        QCoro::waitFor(c->avisos.marcarCorreoVisto());
        QVERIFY(c->avisos.correoAvisos()[0].llegados[1].visto);
        const QUrlQuery todos = consulta(pedidosA("/correo/avisos/visto").last());
        QCOMPARE(todos.queryItemValue("todos"), QStringLiteral("1"));
        QCOMPARE(todos.queryItemValue("device"), QStringLiteral("moxel-00c0de"));
        QVERIFY(pedidosA("/correo/avisos/visto").last().cuerpo.isEmpty());
    }

    void cancelarYEditar()
    {
        auto c = nuevo();
        _guion["/correo/avisos"] = {200, kAvisos};
        _guion["/correo/avisos/cancelar"] = {200, "{}"};
        // The scripted list does not change, so a re-read brings back two notices; just removing
        // notice 1 locally would leave one.
        QVERIFY(QCoro::waitFor(c->avisos.cancelarCorreoAviso(1)));
        QCOMPARE(consulta(pedidosA("/correo/avisos/cancelar").last()).queryItemValue("id"), QStringLiteral("1"));
        QCOMPARE(c->avisos.correoAvisos().size(), 2); // re-read after the change

        _guion["/correo/avisos/editar"] = {200, "{}"};
        QVERIFY(
            QCoro::waitFor(c->avisos.editarCorreoAviso(1, QStringLiteral("asunto"), QStringLiteral("  factura  "))));
        // The new values travel as JSON, trimmed of outer spaces ("  factura  " becomes
        // "factura"), while the robot stays in the query.
        const auto p = pedidosA("/correo/avisos/editar").last();
        QCOMPARE(p.cabeceras.value("content-type"), QByteArray("application/json"));
        QCOMPARE(QJsonDocument::fromJson(p.cuerpo).object(), (QJsonObject{{"tipo", "asunto"}, {"valor", "factura"}}));
        QCOMPARE(consulta(p).queryItemValue("device"), QStringLiteral("moxel-00c0de"));

        // A refusal comes back as false, so the caller can tell that the change did not happen.
        _guion["/correo/avisos/editar"] = {400, "{}"};
        _guion["/correo/avisos/cancelar"] = {404, "{}"};
        QVERIFY(!QCoro::waitFor(c->avisos.editarCorreoAviso(1, QStringLiteral("asunto"), QStringLiteral("x"))));
        QVERIFY(!QCoro::waitFor(c->avisos.cancelarCorreoAviso(1)));
    }

    // Without a linked robot, reads end quietly and changes report false. The empty request lists
    // prove that the calls stop before the network, not after a failed answer.
    void sinRobotNoSeEnviaNada()
    {
        auto c = nuevo(false);
        QCoro::waitFor(c->avisos.fetchCorreoAvisos());
        QCoro::waitFor(c->avisos.marcarCorreoVisto());
        QVERIFY(!QCoro::waitFor(c->avisos.cancelarCorreoAviso(1)));
        QVERIFY(!QCoro::waitFor(c->avisos.editarCorreoAviso(1, QStringLiteral("asunto"), QStringLiteral("x"))));
        QCoro::waitFor(c->notas.fetchNotas());
        QVERIFY(!QCoro::waitFor(c->notas.createNota(QStringLiteral("idea"))));
        QVERIFY(!QCoro::waitFor(c->notas.deleteNota(QStringLiteral("1"))));
        QVERIFY(pedidosA("/correo/avisos").isEmpty() && pedidosA("/notas").isEmpty());
        QVERIFY(pedidosA("/notas/delete").isEmpty() && pedidosA("/correo/avisos/visto").isEmpty());
    }

    void ideas()
    {
        auto c = nuevo();
        QSignalSpy cambios(&c->notas, &NotasService::notasChanged);
        _guion["/notas"] = {200, R"({"notas":[{"id":5,"texto":"comprar pan"}]})"};
        QCoro::waitFor(c->notas.fetchNotas());
        // One change when loading begins and one when it ends, as with the notices.
        QCOMPARE(cambios.size(), 2);
        QCOMPARE(c->notas.notas().size(), 1);
        // The service sends the number 5, but ids are kept as text, and deleteNota() sends them
        // back as text too.
        QCOMPARE(c->notas.notas()[0].id, QStringLiteral("5"));
        QVERIFY(!c->notas.loadingNotas());

        // Blank text sends nothing.
        QVERIFY(!QCoro::waitFor(c->notas.createNota(QStringLiteral("   "))));
        // The one request is the first read; the blank idea added none.
        QCOMPARE(pedidosA("/notas").size(), 1);
        QVERIFY(QCoro::waitFor(c->notas.createNota(QStringLiteral("  llamar a Juan "))));
        const auto alta = pedidosA("/notas");
        // Reading and creating share the path /notas, so the three are the first read, the POST at
        // index 1 and the re-read. The idea's text is sent without its outer spaces.
        QCOMPARE(alta.size(), 3); // the POST and the re-read
        QCOMPARE(QJsonDocument::fromJson(alta[1].cuerpo).object(),
                 (QJsonObject{{"device", "moxel-00c0de"}, {"texto", "llamar a Juan"}}));

        _guion["/notas/delete"] = {200, "{}"};
        QVERIFY(QCoro::waitFor(c->notas.deleteNota(QStringLiteral("5"))));
        QCOMPARE(QJsonDocument::fromJson(pedidosA("/notas/delete").last().cuerpo).object().value("id"),
                 QJsonValue("5"));
        // The same idea again, so only the status differs from the successful call.
        _guion["/notas/delete"] = {500, "{}"};
        QVERIFY(!QCoro::waitFor(c->notas.deleteNota(QStringLiteral("5"))));

        // A failed read keeps the ideas.
        _guion["/notas"] = {500, "{}"};
        QCoro::waitFor(c->notas.fetchNotas());
        // The list still holds the idea from the last good read.
        QCOMPARE(c->notas.notas().size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestAvisosCorreoService)
#include "test_avisos_correo_service.moc"
