/*
 * Drives a real headless Chromium through the account-linking page and checks what the calendar
 * panel makes of it. The panel hands its start address to QDesktopServices, whose handler here is
 * Navegador::abrir, which launches the browser. The test then attaches with conectar() and reads
 * or fills the page by sending JavaScript through evaluar() and hasta(). The panel's own check for
 * the result depends on the fake clock, so it takes place when the test moves time forward. The
 * order is fixed: the handler is set before the panel connects, and conectar() comes after the
 * browser was launched.
 */
#include "integrations/calendario_panel.h"
#include "link/moxel_http.h"
#include "link/vinculo.h"
#include "platform/proteccion_tokens.h"

#include "entorno_prueba.h"
#include "reloj_falso.h"
#include "servicio_local.h"

#include <QDesktopServices>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QSettings>
#include <QSignalSpy>
#include <QWebSocket>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString kAna = u"moxel-00c0de"_s;

// Headless Chromium on a private profile, driven through its DevTools protocol: the
// desktop's URL handler for http hands it the address the app opens.
class Navegador : public QObject
{
    Q_OBJECT

public:
    explicit Navegador(const QString &perfil) : _perfil(perfil) { _red.setProxy(QNetworkProxy::NoProxy); }
    ~Navegador() override
    {
        // The browser gets 10 seconds to end by itself before it is killed, and the last wait lets
        // it be gone before the QProcess member is destroyed. The test declares this object after
        // the folder that holds the profile, so the browser ends before that folder is removed.
        _pagina.close();
        if (_proceso.state() != QProcess::NotRunning) {
            _proceso.terminate();
            if (!_proceso.waitForFinished(10000))
                _proceso.kill();
            _proceso.waitForFinished(5000);
        }
    }

    QList<QUrl> abiertas;
    bool arrancado() const { return _puerto != 0; }

public Q_SLOTS:
    // The desktop's URL handler.
    void abrir(const QUrl &url)
    {
        abiertas << url;
        _proceso.setProgram(u"chromium"_s);
        // Port 0 lets the browser pick a free debugging port, so parallel runs don't collide; the
        // number chosen is read from its error output.
        _proceso.setArguments({u"--headless=new"_s, u"--no-sandbox"_s, u"--disable-gpu"_s, u"--no-proxy-server"_s,
                               u"--no-first-run"_s, u"--no-default-browser-check"_s, u"--disable-extensions"_s,
                               u"--disable-background-networking"_s, u"--disable-sync"_s,
                               u"--disable-component-update"_s, u"--remote-debugging-port=0"_s,
                               u"--user-data-dir="_s + _perfil, url.toString(QUrl::FullyEncoded)});
        connect(&_proceso, &QProcess::readyReadStandardError, this, [this] {
            _registro += QString::fromUtf8(_proceso.readAllStandardError());
            static const QRegularExpression dev(u"DevTools listening on ws://127\\.0\\.0\\.1:(\\d+)/"_s);
            if (const auto m = dev.match(_registro); m.hasMatch())
                _puerto = m.captured(1).toUShort();
        });
        _proceso.start();
    }

public:
    // Connects to the page the browser opened.
    bool conectar()
    {
        // Attaching takes three steps, each with its own limit: the debugging port, the address of
        // the page's socket, and the open socket itself.
        if (!QTest::qWaitFor([this] { return _puerto != 0; }, 60000))
            return false;
        QString ws;
        // The address found, or not, is what counts below.
        (void)QTest::qWaitFor(
            [&] {
                // The page may not be listed yet when the port is known, so the list is asked for
                // again until it is. A failed request yields an empty array and simply leads to
                // another try.
                std::unique_ptr<QNetworkReply> r(
                    _red.get(QNetworkRequest(QUrl(u"http://127.0.0.1:%1/json/list"_s.arg(_puerto)))));
                if (!QTest::qWaitFor([&] { return r->isFinished(); }, 5000))
                    return false;
                for (const QJsonValue v : QJsonDocument::fromJson(r->readAll()).array()) {
                    if (v[u"type"_s].toString() == u"page"_s)
                        ws = v[u"webSocketDebuggerUrl"_s].toString();
                }
                return !ws.isEmpty();
            },
            30000);
        if (ws.isEmpty())
            return false;
        // Connected before the socket opens so that no reply is missed. Replies are filed under
        // the id of their request; messages without an id are events and are dropped.
        connect(&_pagina, &QWebSocket::textMessageReceived, this, [this](const QString &t) {
            const QJsonObject o = QJsonDocument::fromJson(t.toUtf8()).object();
            if (o.contains(u"id"_s))
                _respuestas.insert(o.value(u"id"_s).toInt(), o);
        });
        _pagina.setProxy(QNetworkProxy::NoProxy);
        _pagina.open(QUrl(ws));
        return QTest::qWaitFor([this] { return _pagina.state() == QAbstractSocket::ConnectedState; }, 20000);
    }

    // The value of `js` in the page (a promise is awaited).
    QJsonValue evaluar(const QString &js)
    {
        // Each request gets a new id, starting at 1, which is how its reply is told from the
        // others.
        const int id = ++_ultimo;
        const QJsonObject pedido{
            {u"id"_s, id},
            {u"method"_s, u"Runtime.evaluate"_s},
            {u"params"_s, QJsonObject{{u"expression"_s, js}, {u"returnByValue"_s, true}, {u"awaitPromise"_s, true}}}};
        _pagina.sendTextMessage(QString::fromUtf8(QJsonDocument(pedido).toJson(QJsonDocument::Compact)));
        // Without a reply in 20 seconds the result is a null value, which reads as false, 0 or an
        // empty string; hasta() then just asks again.
        if (!QTest::qWaitFor([&] { return _respuestas.contains(id); }, 20000))
            return {};
        // The outer result is the protocol's reply and the inner one describes the JavaScript
        // value: {"id":3,"result":{"result":{"value":true}}} gives true. take() also removes the
        // reply, so the table doesn't grow.
        return _respuestas.take(id)[u"result"_s][u"result"_s][u"value"_s];
    }

    // Waits until `js` is true in the page.
    bool hasta(const QString &js)
    {
        return QTest::qWaitFor([&] { return evaluar(js).toBool(); }, 30000);
    }

private:
    QString _perfil;
    QProcess _proceso;
    QString _registro;
    // 0 means that the browser hasn't announced its port yet.
    quint16 _puerto = 0;
    QNetworkAccessManager _red;
    QWebSocket _pagina;
    QHash<int, QJsonObject> _respuestas;
    int _ultimo = 0;
};

} // namespace

// Linking an Outlook account end to end: the panel opens the start page through the
// desktop's URL handler in a real browser, the user fills the form there, and the panel
// lists the new address at its next check.
class TestCalendarioNavegadorE2e : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void vincularEnUnNavegadorDeVerdad()
    {
        EntornoPrueba entorno;
        ServicioLocal servicio;
        QVERIFY(servicio.listo());
        moxel_http::configurar({servicio.base(), {}});
        QSettings prefs(entorno.ruta(u"p.ini"_s), QSettings::IniFormat);
        Vinculo vinculo;
        vinculo.usarAlmacen(&prefs, std::make_unique<ProteccionConLlave>(entorno.ruta(u"llave"_s)));
        vinculo.cargar();
        Vinculo::usar(&vinculo);
        QCOMPARE(QCoro::waitFor(vinculo.entrar(kAna, u"481516"_s)).status, 200);
        RelojFalso reloj;
        MoxelController controller(nullptr, &prefs, reloj);
        QCoro::waitFor(controller.setRobotId(kAna));

        Navegador navegador(entorno.ruta(u"chromium"_s));
        // Qt calls the handler by method name, so abrir has to stay a slot that takes a QUrl. The
        // registration is global and is undone at the end of the test.
        QDesktopServices::setUrlHandler(u"http"_s, &navegador, "abrir");
        CalendarioPanel panel;
        panel.usarReloj(reloj);
        panel.setController(&controller);
        panel.setProv(u"ms"_s);
        panel.abrir();
        QTRY_VERIFY(panel.cargado());
        // Created after the first load, so it counts only the change that the new account causes.
        QSignalSpy cambiaron(&panel, &CalendarioPanel::cuentasCambiaron);

        panel._conectar();
        // The handler has already run when _conectar() returns, so no wait is needed here.
        QCOMPARE(navegador.abiertas.size(), 1);
        QVERIFY(panel.esperando());
        QVERIFY2(navegador.conectar(), "chromium (paquete chromium) no arrancó");
        QVERIFY(navegador.hasta(u"location.pathname === '/gcal/autorizar' && document.readyState === 'complete'"_s));
        // The token stayed behind: the address bar holds only the state.
        QVERIFY(!navegador.evaluar(u"location.href"_s).toString().contains(vinculo.llaveDe(kAna).value()));
        const QString state = navegador.evaluar(u"document.querySelector('input[name=state]').value"_s).toString();
        QCOMPARE(state.size(), 43);

        // The closing "true" gives the script a plain value to return. The plus sign in the
        // address checks that form encoding keeps it, since an unescaped one would arrive as a
        // space.
        navegador.evaluar(u"document.getElementById('email').value = 'ana.nueva+cal@example.com';"
                          u"document.getElementById('permitir').click(); true"_s);
        QVERIFY(navegador.hasta(u"document.body && document.body.innerText.includes("
                                u"'Cuenta conectada. Ya puedes volver a Moxel.')"_s));

        // The panel's next check falls due in fake time, so no real seconds are spent waiting.
        reloj.avanzar(3s);
        QTRY_VERIFY(!panel.esperando());
        QCOMPARE(panel.cuentas()->stringList(),
                 (QStringList{u"ana.trabajo@example.com"_s, u"ana.nueva+cal@example.com"_s}));
        QCOMPARE(cambiaron.size(), 1);

        // The same state again, or a forged one, links nothing.
        const QString enviar = u"fetch('/gcal/autorizar', {method: 'POST', headers: {'Content-Type': "
                               u"'application/x-www-form-urlencoded'}, body: 'state=%1&email=otra%40example.com'})"
                               u".then(r => r.status)"_s;
        // arg() fills only the lowest-numbered marker, %1, so the %40 that encodes the @ stays as
        // it is.
        QCOMPARE(navegador.evaluar(enviar.arg(state)).toInt(), 400);
        // The forged state is as long as a real one, so it is its value that gets refused and not
        // its length.
        QCOMPARE(navegador.evaluar(enviar.arg(QString(43, u'A'))).toInt(), 400);
        panel.abrir();
        QTRY_COMPARE(panel.cuentas()->stringList().size(), 2);
        QDesktopServices::unsetUrlHandler(u"http"_s);
        Vinculo::usar(nullptr);
    }
};

QTEST_MAIN(TestCalendarioNavegadorE2e)
#include "test_calendario_navegador_e2e.moc"
