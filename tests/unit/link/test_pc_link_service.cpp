/*
 * Drives PcLinkService through a real WebSocket on the loopback interface, with the clock, the
 * audio channel and the command executor replaced by fakes. Servicio plays the remote end: it
 * records what the link sends and pushes orders and state to it. EjecutorFalso runs the orders and
 * can hold one back until the test lets it go. Network steps need the event loop and are awaited
 * with QTRY macros, while time moves when a test advances the fake clock. Each test starts from a
 * fresh service and link built in init(), so a test must connect before it sends or closes
 * anything.
 */
#include "link/moxel_http.h"
#include "link/pc_link_service.h"
#include "link/vinculo.h"

#include "canal_falso.h"
#include "entorno_prueba.h"
#include "reloj_falso.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>
#include <QWebSocket>
#include <QWebSocketServer>

#include <qcorosignal.h>

using namespace std::chrono_literals;

namespace {

// Commands finish when the test opens their gate, so their order is the test's choice.
class EjecutorFalso final
    : public QObject
    , public EjecutorPc
{
    Q_OBJECT
public:
    // The action name picks the behaviour: "lanza" throws, a name starting with "espera" suspends
    // until its gate opens, "mudo" gives the silent result, and other names answer "Listo " plus
    // the name. The call is recorded before any of this, so a test can wait on recibidas to know
    // that a command is already held.
    QCoro::Task<PcResultado> ejecutar(QString accion, QJsonObject args) override
    {
        recibidas.append({accion, args});
        if (accion == u"lanza")
            throw std::runtime_error("fallo");
        // abierta carries no name and wakes every waiting command, so each one looks for its own
        // gate again and goes back to waiting if another was opened. A gate opened beforehand lets
        // the command through without suspending.
        while (accion.startsWith(u"espera") && !abiertas.contains(accion))
            co_await qCoro(this, &EjecutorFalso::abierta);
        co_return accion == u"mudo" ? PcResultado::silencio()
                                    : PcResultado::listo(u"Listo "_qs + accion, {QStringLiteral("listo")});
    }
    void abrir(const QString &accion)
    {
        // The gate is stored before the signal goes out; a command woken with the set unchanged
        // would go back to waiting.
        abiertas.insert(accion);
        Q_EMIT abierta();
    }
    QList<std::pair<QString, QJsonObject>> recibidas;
    QSet<QString> abiertas;
Q_SIGNALS:
    void abierta();
};

// The service's end of the link.
struct Servicio
{
    Servicio()
    {
        // Port 0 lets the system choose a free port, which init() reads back for the base address.
        QVERIFY(servidor.listen(QHostAddress::LocalHost, 0));
        conectar();
    }
    void conectar()
    {
        QObject::connect(&servidor, &QWebSocketServer::newConnection, &servidor, [this] {
            // The sockets are children of servidor and are not deleted here when they close, so
            // the pointers in pcs stay valid for the life of the server.
            while (QWebSocket *s = servidor.nextPendingConnection()) {
                pcs.append(s);
                // One entry per accepted connection, empty when the request had no Authorization
                // header, so its size also tells how many connections were made.
                cabeceras.append(s->request().rawHeader("Authorization"));
                QObject::connect(s, &QWebSocket::textMessageReceived, s, [this](const QString &t) {
                    // Text that is not a JSON object is stored as an empty object, which
                    // respuestas() then counts as an answer because it has no "t".
                    recibidos.append(QJsonDocument::fromJson(t.toUtf8()).object());
                });
            }
        });
    }
    // The newest accepted connection, even if it has closed since; null before the first one.
    QWebSocket *ultimo() { return pcs.isEmpty() ? nullptr : pcs.last(); }
    // Counts the service's side of the connections, which can change a little before or after the
    // link's own conectado().
    int abiertos() const
    {
        return int(std::count_if(pcs.begin(), pcs.end(),
                                 [](auto *s) { return s->state() == QAbstractSocket::ConnectedState; }));
    }
    // Call it after a connection has been accepted, because ultimo() is used without a null check.
    void enviar(const QByteArray &json) { ultimo()->sendTextMessage(QString::fromUtf8(json)); }
    // Answers to orders are recognised by having no "t" key, unlike media reports. They come in
    // order of arrival, over all connections since recibidos was last cleared.
    QList<QJsonObject> respuestas() const
    {
        QList<QJsonObject> r;
        for (const auto &o : recibidos)
            if (!o.contains("t"))
                r << o;
        return r;
    }
    QList<QJsonObject> medios() const
    {
        QList<QJsonObject> m;
        for (const auto &o : recibidos)
            if (o.value("t").toString() == u"media")
                m << o;
        return m;
    }
    QWebSocketServer servidor{QStringLiteral("prueba"), QWebSocketServer::NonSecureMode};
    QList<QWebSocket *> pcs;
    QList<QByteArray> cabeceras;
    QList<QJsonObject> recibidos;
};

} // namespace

class TestPcLinkService : public QObject
{
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> _entorno;
    std::unique_ptr<Servicio> _servicio;
    // This clock is shared by all the tests and never reset, so a wait left behind by an earlier
    // link would show up in the counts of pending waits.
    RelojFalso _reloj;
    CanalFalso _canal;
    // Built once on _canal. That is why init() assigns a new value to _canal instead of replacing
    // the object.
    CanalSeguro _seguro{_canal};
    EjecutorFalso _ejecutor;
    std::unique_ptr<PcLinkService> _link;

    // Waits for both ends: the link can consider itself open before the service has taken the
    // socket from its queue, and tests go on to use ultimo().
    void conectar()
    {
        _link->iniciar(QStringLiteral("moxel-00c0de"));
        QTRY_VERIFY(_link->conectado());
        QTRY_COMPARE(_servicio->abiertos(), 1);
    }

private Q_SLOTS:
    void init()
    {
        _entorno = std::make_unique<EntornoPrueba>();
        _servicio = std::make_unique<Servicio>();
        // The port changes with each new service, so the base address has to be set again before
        // the link starts.
        moxel_http::configurar({QStringLiteral("http://127.0.0.1:%1").arg(_servicio->servidor.serverPort()), {}});
        _canal = CanalFalso();
        _link = std::make_unique<PcLinkService>(_ejecutor, _seguro, _reloj);
    }
    void cleanup()
    {
        // The link is destroyed before the service, so it never outlives the server it is
        // connected to.
        _link.reset();
        _servicio.reset();
        _ejecutor.recibidas.clear();
        // The executor outlives each test. A gate left open would let the next command of that
        // name through at once: both rows of respuestaDeUnEnlaceCaidoNoSeEnvia hold "espera-b".
        _ejecutor.abiertas.clear();
    }

    // The scheme follows the base, https to wss and http to ws. Host and port are kept, and the
    // device id goes in the query.
    void direccion_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("url");
        QTest::newRow("https") << "https://api.moxel.app"
                               << "wss://api.moxel.app/pc/link?device=moxel-00c0de";
        QTest::newRow("http") << "http://127.0.0.1:8787"
                              << "ws://127.0.0.1:8787/pc/link?device=moxel-00c0de";
    }
    void direccion()
    {
        QFETCH(QString, base);
        QFETCH(QString, url);
        QCOMPARE(PcLinkService::direccion(base, QStringLiteral("moxel-00c0de")).toString(), url);
    }

    // An id made of blanks counts as no id, so starting with it must neither create a socket nor
    // book a wait.
    void sinIdNoAbreNada()
    {
        _link->iniciar(QStringLiteral("   "));
        // Opening is synchronous up to the socket and its deadline: neither exists.
        QVERIFY(_link->findChildren<QWebSocket *>().isEmpty());
        QCOMPARE(_reloj.pendientes(), 0);
        // Nothing has run the event loop by now, so this alone would not show a connection on its
        // way; the two checks above do.
        QVERIFY(_servicio->pcs.isEmpty());
    }

    void esperasCrecientesYReinicio()
    {
        // Noted before closing, because the service must come back on the same port for the link
        // to find it again.
        const quint16 puerto = _servicio->servidor.serverPort();
        _servicio->servidor.close();
        _link->iniciar(QStringLiteral("moxel-00c0de"));
        // The wait doubles from 1 s and stops at 20 s, where the next doubling would give 32 s.
        for (const qint64 espera : {1000, 2000, 4000, 8000, 16000, 20000, 20000}) {
            QTRY_COMPARE(_reloj.esperas().value(0), espera);
            // A single wait is pending, so the deadline of the failed opening was dropped when the
            // retry was booked.
            QCOMPARE(_reloj.pendientes(), 1);
            _reloj.avanzar(std::chrono::milliseconds(espera));
        }
        QVERIFY(_servicio->servidor.listen(QHostAddress::LocalHost, puerto));
        QTRY_VERIFY(_link->conectado());
        // After a link that held, the next loss retries after one second.
        _reloj.avanzar(2s);
        _servicio->ultimo()->close();
        QTRY_VERIFY(!_link->conectado());
        QCOMPARE(_reloj.esperas().contains(1000), true);
    }

    void cierreRapidoNoMachaca()
    {
        conectar();
        for (const qint64 espera : {1000, 2000, 4000}) {
            // ignoreMessage fails the test if the message never appears, so this also checks that
            // the close code and reason are logged. It has to be set before the close.
            QTest::ignoreMessage(
                QtInfoMsg, QRegularExpression(QStringLiteral("PcLinkService: enlace cerrado \\(1008\\) demasiados")));
            _servicio->ultimo()->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("demasiados"));
            QTRY_VERIFY(!_link->conectado());
            // The whole list is compared: after the close the retry is the one wait left, and the
            // 2 s media poll is no longer booked.
            QTRY_COMPARE(_reloj.esperas(), QList<qint64>{espera});
            _reloj.avanzar(std::chrono::milliseconds(espera));
            QTRY_VERIFY(_link->conectado());
            // The next round closes ultimo(), which must be the new connection by then.
            QTRY_COMPARE(_servicio->abiertos(), 1);
            // One millisecond short of the 2 s that reset the wait in esperasCrecientesYReinicio,
            // so the next loss waits twice as long instead of 1 s again.
            _reloj.avanzar(1999ms);
        }
    }

    void plazoDeApertura()
    {
        // A server that accepts TCP but never answers the handshake.
        QTcpServer mudo;
        QVERIFY(mudo.listen(QHostAddress::LocalHost, 0));
        moxel_http::configurar({QStringLiteral("http://127.0.0.1:%1").arg(mudo.serverPort()), {}});
        _link->iniciar(QStringLiteral("moxel-00c0de"));
        // Checked without running the event loop: the 15 s deadline is booked inside iniciar()
        // itself.
        QCOMPARE(_reloj.esperas(), QList<qint64>{15000});
        _reloj.avanzar(15s);
        // When the deadline expires, the attempt is given up and the first retry takes its place
        // in the same step.
        QCOMPARE(_reloj.esperas(), QList<qint64>{1000});
        QVERIFY(!_link->conectado());
    }

    // Starting again with the same id keeps the current socket, whether opening or open; starting
    // with another id replaces it.
    void unSoloSocket()
    {
        _link->iniciar(QStringLiteral("moxel-00c0de"));
        _link->iniciar(QStringLiteral("moxel-00c0de")); // again while opening
        QTRY_VERIFY(_link->conectado());
        _link->iniciar(QStringLiteral("moxel-00c0de")); // open: nothing happens
        _link->iniciar(QStringLiteral("moxel-00d9b4")); // another robot
        QTRY_VERIFY(_link->conectado());
        QTRY_COMPARE(_servicio->abiertos(), 1);
        // The sockets it retired are gone, so none of them can still reach the service.
        QTRY_COMPARE(_link->findChildren<QWebSocket *>().size(), 1);
        // Checked again because waiting for the old sockets to go may have run the event loop,
        // giving a late connection time to arrive.
        QCOMPARE(_servicio->abiertos(), 1);
        QVERIFY(_servicio->ultimo()->requestUrl().query().endsWith(QStringLiteral("moxel-00d9b4")));
    }

    void llevaElTokenAlAbrir()
    {
        QSettings prefs(_entorno->ruta(QStringLiteral("p.ini")), QSettings::IniFormat);
        // The stored value is a JSON object that maps each device id to its token. prefs is
        // declared before v so that it outlives it.
        prefs.setValue("vinculo_tokens", R"({"moxel-00c0de":"tk"})");
        Vinculo v;
        v.usarAlmacen(&prefs, nullptr);
        v.cargar();
        Vinculo::usar(&v);
        conectar();
        QCOMPARE(_servicio->cabeceras.last(), QByteArray("Bearer tk"));
        // v is a local, so it is withdrawn before it goes out of scope.
        Vinculo::usar(nullptr);
    }

    // Started while start-up still reads the tokens, the link opens once they are read,
    // and only then: a first link without them would be refused.
    void esperaLosTokensParaAbrir()
    {
        QSettings prefs(_entorno->ruta(QStringLiteral("p.ini")), QSettings::IniFormat);
        prefs.setValue("vinculo_tokens", R"({"moxel-00c0de":"tk"})");
        Vinculo v;
        Vinculo::usar(&v);
        // Marks the tokens as still being read, which holds the link back until cargar() below.
        v.esperarCarga();
        _link->iniciar(QStringLiteral("moxel-00c0de"));
        // A second start during the wait must not lead to a second connection; the count of
        // headers below checks it.
        _link->iniciar(QStringLiteral("moxel-00c0de"));
        // Even the longest retry wait must not open the link while the tokens are unread. The
        // events are then processed so that a wrong attempt would have a chance to show.
        _reloj.avanzar(PcLinkService::kEsperaMaxima);
        QCoreApplication::processEvents();
        QVERIFY(_servicio->pcs.isEmpty());
        v.usarAlmacen(&prefs, nullptr);
        v.cargar();
        QTRY_VERIFY(_link->conectado());
        QTRY_COMPARE(_servicio->cabeceras.size(), 1);
        QCOMPARE(_servicio->cabeceras.first(), QByteArray("Bearer tk"));
        Vinculo::usar(nullptr);
    }

    void estadoSeRepiteANuevosOyentes()
    {
        conectar();
        QSignalSpy publicados(_link.get(), &PcLinkService::estado);
        // The good state goes last: the socket keeps the order, so once it is heard the
        // others have been read, and a wrong publication would be the first one.
        _servicio->enviar(R"({"t":"estado","estado":[1]})");
        _servicio->enviar(R"(no json)");
        _servicio->enviar(R"([1,2])");
        _servicio->enviar(R"({"t":"otro"})");
        _servicio->enviar(R"({"t":"estado","estado":{"batt":50},"updated_at":1765800000})");
        QTRY_COMPARE(publicados.size(), 1);
        QCOMPARE(publicados[0][0].toJsonObject().value("batt").toInt(), 50);
        QJsonObject oido;
        QObject contexto;
        // The listener arrives after the state did and is given the last one inside this call,
        // with no event loop run in between.
        _link->escucharEstado(&contexto, [&](const QJsonObject &e) { oido = e; });
        QCOMPARE(oido.value("batt").toInt(), 50);
        // "updated_at" stands beside "estado" in the message, yet the listener finds it inside the
        // state, because the link merges it in.
        QCOMPARE(oido.value("updated_at").toInteger(), 1765800000);
    }

    // One order is held while the others overtake it, which shows that orders run side by side and
    // are answered in the order they finish.
    void ordenesConcurrentesYRespuestas()
    {
        conectar();
        _servicio->enviar(R"({"t":"orden","id":"1","accion":"espera-a","args":{"q":"x"}})");
        // The id is a number here, and its answer carries it as the string "2".
        _servicio->enviar(R"({"t":"orden","id":2,"accion":"rapida"})");
        _servicio->enviar(R"({"t":"orden","id":"3","accion":"mudo"})");
        _servicio->enviar(R"({"t":"orden","id":"4","accion":"lanza"})");
        _servicio->enviar(R"({"t":"orden","id":"5","accion":"rapida","args":"malos"})");
        _servicio->enviar(R"({"t":"orden","accion":"rapida"})");
        // Waiting for these three before opening the gate makes the answer to "1" certain to be
        // the last.
        QTRY_COMPARE(_servicio->respuestas().size(), 3);
        _ejecutor.abrir(QStringLiteral("espera-a"));
        QTRY_COMPARE(_servicio->respuestas().size(), 4);
        const auto r = _servicio->respuestas();
        QCOMPARE(r[0],
                 (QJsonObject{{"id", "2"}, {"ok", true}, {"voz", "Listo rapida"}, {"clips", QJsonArray{"listo"}}}));
        // A silent result is still answered, with neither "voz" nor "clips".
        QCOMPARE(r[1], (QJsonObject{{"id", "3"}, {"ok", true}}));
        // The exception becomes a fixed spoken sentence; its own text, "fallo", is not sent.
        QCOMPARE(r[2],
                 (QJsonObject{{"id", "4"},
                              {"ok", false},
                              {"voz", "No pude hacerlo."},
                              {"clips", QJsonArray{"no_pude", "hacerlo"}},
                              {"error", "No pude hacerlo."}}));
        QCOMPARE(r[3].value("id").toString(), QStringLiteral("1"));
        QCOMPARE(_ejecutor.recibidas.first().second.value("q").toString(), QStringLiteral("x"));
        // "args" of the wrong type: never run.
        QVERIFY(std::none_of(_ejecutor.recibidas.begin(), _ejecutor.recibidas.end(),
                             [](const auto &p) { return p.second.contains("malos"); }));
        // Six orders were sent, five ran and four were answered, so one of those that ran got no
        // answer.
        QCOMPARE(_ejecutor.recibidas.size(), 5);
    }

    // The command ends while the link is down, or after it opened again: either way the
    // answer belongs to the session that asked and is never sent on the new one.
    void respuestaDeUnEnlaceCaidoNoSeEnvia_data()
    {
        QTest::addColumn<bool>("terminaTrasReabrir");
        QTest::newRow("ends while down") << false;
        QTest::newRow("ends after reopening") << true;
    }
    void respuestaDeUnEnlaceCaidoNoSeEnvia()
    {
        QFETCH(bool, terminaTrasReabrir);
        conectar();
        _servicio->enviar(R"({"t":"orden","id":"1","accion":"espera-b"})");
        // The command must already be held by the executor before the socket closes, or it would
        // not belong to the lost session.
        QTRY_COMPARE(_ejecutor.recibidas.size(), 1);
        _servicio->ultimo()->close();
        QTRY_VERIFY(!_link->conectado());
        if (!terminaTrasReabrir)
            _ejecutor.abrir(QStringLiteral("espera-b"));
        _reloj.avanzar(1s);
        QTRY_VERIFY(_link->conectado());
        if (terminaTrasReabrir) {
            QTRY_COMPARE(_servicio->abiertos(), 1);
            // Expected in this row alone, where a new session is open when the old command ends.
            QTest::ignoreMessage(QtInfoMsg, "PcLinkService: respuesta a 1 descartada: el enlace se reabrió");
            _ejecutor.abrir(QStringLiteral("espera-b"));
        }
        // A later command on the new link is answered on it after the first one ended (its
        // resumption was queued before this command was sent), so its answer is the first.
        _servicio->enviar(R"({"t":"orden","id":"2","accion":"rapida"})");
        QTRY_COMPARE(_servicio->respuestas().size(), 1);
        QCOMPARE(_servicio->respuestas().first().value("id").toString(), QStringLiteral("2"));
    }

    void medios_data()
    {
        // Each list holds the results of successive polls. With true, true, true, true, false, the
        // first sends "false/nada" because the sound is not confirmed yet, the second changes
        // nothing, the third sends "true/musica", the fourth changes nothing and the fifth sends
        // "false/".
        QTest::addColumn<QList<bool>>("sondeos");
        QTest::addColumn<QStringList>("enviados"); // "sonando/clase" per media message
        QTest::newRow("two polls then silence")
            << QList<bool>{true, true, false} << QStringList{"false/nada", "false/"};
        QTest::newRow("confirmed on the third")
            << QList<bool>{true, true, true, true, false} << QStringList{"false/nada", "true/musica", "false/"};
        QTest::newRow("nothing playing") << QList<bool>{false, false} << QStringList{"false/"};
    }
    void medios()
    {
        QFETCH(QList<bool>, sondeos);
        QFETCH(QStringList, enviados);
        for (bool s : sondeos)
            _canal.responder(
                QStringLiteral("audioEstado"),
                QVariantMap{{"sonando", s}, {"reunion", false}, {"clase", s ? "musica" : ""}, {"app", "Spotify"}});
        conectar();
        // Starts at 1 because opening the link already makes the first poll: five results need
        // four steps of 2 s.
        for (int i = 1; i < sondeos.size(); ++i)
            _reloj.avanzar(2s);
        QStringList vistos;
        QTRY_COMPARE(_servicio->medios().size(), enviados.size());
        for (const auto &m : _servicio->medios()) {
            vistos << QStringLiteral("%1/%2").arg(m.value("sonando").toBool() ? "true" : "false",
                                                  m.value("clase").toString());
            // The channel names Spotify in every poll, but the report leaves the app empty until
            // the sound is confirmed.
            QCOMPARE(m.value("app").toString(), m.value("sonando").toBool() ? QStringLiteral("Spotify") : QString());
        }
        QCOMPARE(vistos, enviados);
    }

    void cuentaDeSondeosSobreviveALaReconexion()
    {
        _canal.responder(QStringLiteral("audioEstado"),
                         QVariantMap{{"sonando", true}, {"clase", "video"}, {"app", "Chrome"}});
        conectar();
        _reloj.avanzar(2s);
        _reloj.avanzar(2s);
        // Three polls give two reports: the unconfirmed one, then the confirmed one.
        QTRY_COMPARE(_servicio->medios().size(), 2);
        QVERIFY(_servicio->medios().last().value("sonando").toBool());
        _servicio->ultimo()->close();
        QTRY_VERIFY(!_link->conectado());
        // Emptied so that the counts below concern the new connection alone.
        _servicio->recibidos.clear();
        _reloj.avanzar(1s);
        QTRY_COMPARE(_servicio->medios().size(), 1);
        // The first poll after reopening already reports sound as playing. Had the count started
        // again, it would have sent "nada" first.
        QVERIFY(_servicio->medios().first().value("sonando").toBool());
        // Polls stop while no socket is open.
        _servicio->ultimo()->close();
        QTRY_VERIFY(!_link->conectado());
        const auto antes = _canal.llamadas.size();
        // Stops the retry too; otherwise the link could open again within the ten seconds and poll
        // with good reason.
        _link->detener();
        _reloj.avanzar(10s);
        QCOMPARE(_canal.llamadas.size(), antes);
    }

    // A sound server slow to answer holds up neither the link nor the commands: they are
    // answered while the poll waits, a tick meanwhile asks nothing more, and the poll's
    // answer is reported when it comes.
    void sondeoLentoNoDetieneLasOrdenes()
    {
        _canal.responder(QStringLiteral("audioEstado"),
                         QVariantMap{{"sonando", false}, {"reunion", true}, {"clase", ""}, {"app", ""}});
        _canal.retener(QStringLiteral("audioEstado"));
        conectar();
        // The poll was asked for as part of opening, so it is already held here with no need to
        // wait.
        QCOMPARE(_canal.retenidas(), 1);
        _servicio->enviar(R"({"t":"orden","id":"1","accion":"rapida"})");
        QTRY_COMPARE(_servicio->respuestas().size(), 1);
        QCOMPARE(_servicio->respuestas().first().value("voz").toString(), QStringLiteral("Listo rapida"));
        _reloj.avanzar(2s);
        QCOMPARE(_canal.retenidas(), 1);
        // The tick found a poll still unanswered and did not ask again, so slow answers do not
        // pile up requests.
        QCOMPARE(_canal.llamadas.size(), 1);
        QVERIFY(_servicio->medios().isEmpty());
        _canal.soltar();
        QTRY_COMPARE(_servicio->medios().size(), 1);
        // A meeting is reported even though nothing is playing.
        QCOMPARE(_servicio->medios().first().value("reunion").toBool(), true);
        // The next tick polls again.
        _reloj.avanzar(2s);
        QCOMPARE(_canal.llamadas.size(), 2);
    }

    // The link that dropped while a poll waited reports nothing when the answer comes.
    void respuestaDeUnSondeoTrasLaCaida()
    {
        _canal.responder(QStringLiteral("audioEstado"), QVariantMap{{"sonando", false}, {"reunion", true}});
        _canal.retener(QStringLiteral("audioEstado"));
        conectar();
        _servicio->ultimo()->close();
        QTRY_VERIFY(!_link->conectado());
        // The poll resumes and ends inside soltar(), on a link with no socket left: a report
        // it made would have had to be sent by now.
        _canal.soltar();
        QVERIFY(_servicio->medios().isEmpty());
    }
};

// Runs with a QCoreApplication and no display. The .moc included below is needed because classes
// with Q_OBJECT are defined in this .cpp.
QTEST_GUILESS_MAIN(TestPcLinkService)
#include "test_pc_link_service.moc"
