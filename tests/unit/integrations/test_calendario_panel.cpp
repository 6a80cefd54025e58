/*
 * Exercises the calendar panel end to end: listing accounts, connecting one through the browser,
 * polling for it and removing it. One local service and one signed-in Vinculo serve the whole run,
 * while the controller is rebuilt before each test. The panel's browser opener is replaced by one
 * that records the address, and autorizarEnNavegador() then plays the person's part over real
 * HTTP. Polling runs on the fake clock, but the answers come over the network, so tests advance
 * the time and then wait for the result. The last test swaps in a scripted server to check the
 * exact bytes sent.
 */
#include "integrations/calendario_panel.h"
#include "integrations/gcal_link_service.h"
#include "link/moxel_http.h"
#include "link/vinculo.h"
#include "platform/proteccion_tokens.h"

#include "entorno_prueba.h"
#include "reloj_falso.h"
#include "servicio_local.h"
#include "servidor_falso.h"

#include <QAbstractItemModelTester>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSettings>
#include <QSignalSpy>
#include <QUrlQuery>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString kAna = u"moxel-00c0de"_s;

// What a person does in the browser with the page the panel opened: follows it to the
// form and submits `email`. The HTTP status of the form's answer.
int autorizarEnNavegador(const QUrl &inicio, const QString &email)
{
    QNetworkAccessManager red;
    QNetworkRequest p(inicio);
    // Following the redirect automatically would hide its Location header, where the state value
    // needed by the form is found.
    p.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    std::unique_ptr<QNetworkReply> r(red.get(p));
    // QTRY_VERIFY returns without a value when it fails, which doesn't compile in a function
    // returning int, so it sits in a void lambda. A failure leaves only the lambda, and the
    // function goes on.
    [&] { QTRY_VERIFY(r->isFinished()); }();
    // Location may be relative, so it is resolved against the starting address.
    const QUrl destino = inicio.resolved(QUrl(QString::fromLatin1(r->rawHeader("Location"))));
    const QString state = QUrlQuery(destino).queryItemValue(u"state"_s);
    // The form goes to the same address without its query; the state travels in the body instead.
    QNetworkRequest envio(destino.adjusted(QUrl::RemoveQuery));
    envio.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
    // The address must be percent-encoded: in a form body a bare "+" means a space, so "ana+cal"
    // has to travel as "ana%2Bcal".
    std::unique_ptr<QNetworkReply> r2(
        red.post(envio, "state=" + state.toLatin1() + "&email=" + QUrl::toPercentEncoding(email) + "&accion=permitir"));
    [&] { QTRY_VERIFY(r2->isFinished()); }();
    return r2->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

} // namespace

// The calendar panel against the local service, with a fake clock and a fake browser.
class TestCalendarioPanel : public QObject
{
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> _entorno;
    std::unique_ptr<QSettings> _prefs;
    std::unique_ptr<Vinculo> _vinculo;
    std::unique_ptr<ServicioLocal> _servicio;
    std::unique_ptr<MoxelController> _controller;
    RelojFalso _reloj;
    QList<QUrl> _abiertas;
    // What the fake opener reports back to the panel; false plays a browser that couldn't be
    // opened.
    bool _navegadorAbre = true;

    std::unique_ptr<CalendarioPanel> panel(const QString &prov)
    {
        auto p = std::make_unique<CalendarioPanel>();
        p->usarReloj(_reloj);
        // Records the address instead of starting a browser. The lambda captures the test object,
        // which outlives the panels made here.
        p->usarAbridor([this](const QUrl &u) {
            _abiertas << u;
            return _navegadorAbre;
        });
        p->setController(_controller.get());
        p->setProv(prov);
        return p;
    }
    static QStringList lista(CalendarioPanel &p) { return p.cuentas()->stringList(); }

private Q_SLOTS:
    void initTestCase()
    {
        _entorno = std::make_unique<EntornoPrueba>();
        _servicio = std::make_unique<ServicioLocal>();
        QVERIFY(_servicio->listo());
        // This setting is shared by the whole process, so a test that points it elsewhere has to
        // put it back.
        moxel_http::configurar({_servicio->base(), {}});
        _prefs = std::make_unique<QSettings>(_entorno->ruta(u"p.ini"_s), QSettings::IniFormat);
        _vinculo = std::make_unique<Vinculo>();
        // The store comes before cargar(), which reads from it.
        _vinculo->usarAlmacen(_prefs.get(), std::make_unique<ProteccionConLlave>(_entorno->ruta(u"llave"_s)));
        _vinculo->cargar();
        Vinculo::usar(_vinculo.get());
        // Signing in gives the key for this robot that the connection test later expects in the
        // start address.
        QCOMPARE(QCoro::waitFor(_vinculo->entrar(kAna, u"481516"_s)).status, 200);
    }
    void init()
    {
        _controller = std::make_unique<MoxelController>(nullptr, _prefs.get(), _reloj);
        // Set again for each test, because one of them clears the id and the settings are shared
        // by the whole run.
        QCoro::waitFor(_controller->setRobotId(kAna));
        _abiertas.clear();
        _navegadorAbre = true;
    }
    // Withdraws the shared pointer before the Vinculo it points to is destroyed along with this
    // object.
    void cleanupTestCase() { Vinculo::usar(nullptr); }

    void listaPorProveedor_data()
    {
        QTest::addColumn<QString>("prov");
        QTest::addColumn<QStringList>("cuentas");
        QTest::addColumn<QString>("boton");
        // The expected account differs by provider for the same robot, so a list that ignored prov
        // would fail one of the two rows.
        QTest::newRow("google") << u"google"_s << QStringList{u"ana@example.com"_s} << u"Conectar cuenta de Google"_s;
        QTest::newRow("outlook") << u"ms"_s << QStringList{u"ana.trabajo@example.com"_s}
                                 << u"Conectar cuenta de Outlook"_s;
    }
    void listaPorProveedor()
    {
        QFETCH(QString, prov);
        auto p = panel(prov);
        QAbstractItemModelTester t(p->cuentas(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(!p->sinRobot());
        p->abrir();
        QTRY_VERIFY(p->cargado());
        QTEST(lista(*p), "cuentas");
        QTEST(p->textoBoton(), "boton");
    }

    void conectarEsperaHastaUnaCuentaNueva()
    {
        auto p = panel(u"ms"_s);
        p->abrir();
        QTRY_VERIFY(p->cargado());
        QSignalSpy cambiaron(p.get(), &CalendarioPanel::cuentasCambiaron);
        p->_conectar();
        QCOMPARE(_abiertas.size(), 1);
        const QUrl inicio = _abiertas.first();
        QCOMPARE(inicio.path(), u"/ms/start"_s);
        QCOMPARE(QUrlQuery(inicio).queryItemValue(u"device"_s), kAna);
        // The key is encoded inside the query, so it is fully decoded before being compared with
        // the stored one.
        QCOMPARE(QUrlQuery(inicio).queryItemValue(u"t"_s, QUrl::FullyDecoded), _vinculo->llaveDe(kAna).value());
        QVERIFY(p->esperando());
        QCOMPARE(p->textoBoton(), u"Esperando autorización…"_s);
        // Exactly one wait is pending, of 3000 ms.
        QCOMPARE(_reloj.esperas(), QList<qint64>{3000});

        // Nothing new yet: checks again 3 s later.
        _reloj.avanzar(3s);
        // The next wait is set only once the service has answered, and that takes real time, hence
        // the retry.
        QTRY_COMPARE(_reloj.esperas(), QList<qint64>{3000});
        QVERIFY(p->esperando());

        QCOMPARE(autorizarEnNavegador(inicio, u"ana+cal@example.com"_s), 200);
        // The account already exists in the service, but the panel learns of it only at its next
        // check.
        QVERIFY(p->esperando());
        _reloj.avanzar(3s);
        QTRY_VERIFY(!p->esperando());
        QCOMPARE(lista(*p), (QStringList{u"ana.trabajo@example.com"_s, u"ana+cal@example.com"_s}));
        // The earlier check that found nothing new sent no signal, so the new account accounts for
        // the only one.
        QCOMPARE(cambiaron.size(), 1);
        QCOMPARE(_reloj.pendientes(), 0);

        // "Desconectar": the address, "+" and all, reaches the service intact.
        p->_quitar(u"ana+cal@example.com"_s);
        QTRY_COMPARE(cambiaron.size(), 2);
        QCOMPARE(lista(*p), QStringList{u"ana.trabajo@example.com"_s});
    }

    void cerrarDejaDeRevisar()
    {
        auto p = panel(u"google"_s);
        p->abrir();
        p->_conectar();
        QVERIFY(p->esperando());
        p->cerrar();
        QVERIFY(!p->esperando());
        QCOMPARE(_reloj.pendientes(), 0);
        // A panel destroyed while waiting leaves no timer behind either.
        auto otro = panel(u"google"_s);
        otro->_conectar();
        otro.reset();
        // 3 s is the polling interval, so a timer left over from the destroyed panel would fire
        // here.
        _reloj.avanzar(3s);
        QCOMPARE(_reloj.pendientes(), 0);
    }

    void navegadorQueNoAbre()
    {
        _navegadorAbre = false;
        auto p = panel(u"google"_s);
        p->_conectar();
        // The address was handed over once, but the failed opening starts neither the waiting
        // state nor a timer.
        QCOMPARE(_abiertas.size(), 1);
        QVERIFY(!p->esperando());
        QCOMPARE(_reloj.pendientes(), 0);
    }

    void sinIdDelRobot()
    {
        QCoro::waitFor(_controller->setRobotId(QString()));
        auto p = panel(u"google"_s);
        QVERIFY(p->sinRobot());
        p->abrir();
        // No retry is needed: without a robot id the panel counts as loaded as soon as it is
        // opened.
        QVERIFY(p->cargado());
        QVERIFY(lista(*p).isEmpty());
        p->_conectar();
        QVERIFY(_abiertas.isEmpty());
        QVERIFY(!p->esperando());
    }

    void formaDeLosPedidos()
    {
        ServidorFalso falso;
        moxel_http::configurar({falso.base(), {}});
        QByteArray respuesta = R"({"accounts":["a@x.com",3,null,{"b":1},"","c@x.com"]})";
        // Captures respuesta by reference, so assigning a new body below changes what the server
        // answers next.
        falso.responder = [&respuesta](const ServidorFalso::Pedido &) { return ServidorFalso::Guion{200, respuesta}; };
        // Only non-empty strings are kept: the number, the null, the object and the "" are dropped
        // and the order stays.
        QCOMPARE(QCoro::waitFor(GCalLinkService::accounts(kAna, u"ms"_s)), (QStringList{u"a@x.com"_s, u"c@x.com"_s}));
        QCOMPARE(falso.pedidos.last().ruta, QByteArray("/gcal/accounts?device=moxel-00c0de&prov=ms"));
        // Still a 200, but not JSON: the account list comes out empty, while unlinking succeeds
        // because it doesn't need a readable body.
        respuesta = "<html>no</html>";
        QCOMPARE(QCoro::waitFor(GCalLinkService::accounts(kAna, u"google"_s)), QStringList{});
        QVERIFY(QCoro::waitFor(GCalLinkService::unlinkAccount(kAna, u"a+b&c=d@x.com"_s)));
        // Left as it is, the "&" would end the email field and the "=" would start a new value, so
        // "a+b&c=d" becomes "a%2Bb%26c%3Dd".
        QCOMPARE(falso.pedidos.last().cuerpo, QByteArray("device=moxel-00c0de&email=a%2Bb%26c%3Dd%40x.com"));
        QCOMPARE(falso.pedidos.last().cabeceras.value("content-type"), QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(GCalLinkService::urlInicio(u"/gcal/start"_s, kAna, u"a+b/c="_s).toString(QUrl::FullyEncoded),
                 falso.base() + u"/gcal/start?device=moxel-00c0de&t=a%2Bb%2Fc%3D"_s);
        // Without a key the t parameter is left out altogether, not sent empty.
        QCOMPARE(GCalLinkService::urlInicio(u"/ms/start"_s, kAna, std::nullopt).query(), u"device=moxel-00c0de"_s);
        // Points the process back at the local service, since falso ends with this function.
        moxel_http::configurar({_servicio->base(), {}});
    }
};

QTEST_GUILESS_MAIN(TestCalendarioPanel)
#include "test_calendario_panel.moc"
