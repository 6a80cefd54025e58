/*
 * Exercises the HTTP helpers: which hosts receive the robots' tokens, where the addresses come
 * from, how time and size limits end a request, and how calls about a robot are built. Two pieces
 * of process-wide state drive it: the addresses given to configurar() and the Vinculo set with
 * Vinculo::usar(), from which the tokens are taken. Both must be in place before a request starts.
 * Tests that really send something point the base at a local fake server first.
 */
#include "link/moxel_http.h"
#include "link/vinculo.h"

#include "entorno_prueba.h"
#include "servidor_falso.h"
#include "vinculo_con_tokens.h"

#include <QRegularExpression>
#include <QSettings>
#include <QTest>

using namespace std::chrono_literals;

class TestMoxelHttp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each data row as well, so a test that configures other addresses does not need
    // to put these back.
    void init() { moxel_http::configurar({QStringLiteral("https://api.moxel.test"), QStringLiteral("10.1.2.3")}); }
    // The tests install a pointer to a local object that is gone once they return, so it has to be
    // cleared before anything else looks at it.
    void cleanup() { Vinculo::usar(nullptr); }

    // The tokens are JSON, from robot id to token. An empty expected value means that no header is
    // added.
    void tokenSoloAHostsPropios_data()
    {
        QTest::addColumn<QString>("tokens");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("esperado");
        const QString dos = QStringLiteral(R"({"moxel-00aaaa":"t1","moxel-00bbbb":"t2"})");
        QTest::newRow("own host") << dos << "https://api.moxel.test/x"
                                  << "Bearer t1,t2";
        // Host names ignore case, so a different spelling of the same host must still get the
        // tokens.
        QTest::newRow("own host upper case") << dos << "https://API.Moxel.TEST/x"
                                             << "Bearer t1,t2";
        // The host alone decides: a plain http scheme and a port that was not configured make no
        // difference.
        QTest::newRow("extra IPv4") << dos << "http://10.1.2.3:8787/x"
                                    << "Bearer t1,t2";
        QTest::newRow("foreign host") << dos << "https://evil.example/x"
                                      << "";
        // This name begins with the service's full host name, so a prefix comparison would hand
        // over the tokens. The whole host has to match.
        QTest::newRow("look-alike host") << dos << "https://api.moxel.test.evil.example/x"
                                         << "";
        // Robots can share a token. Repeats are dropped and the order is kept, so t1, t1, t3
        // becomes "t1,t3".
        QTest::newRow("shared token once")
            << QStringLiteral(R"({"moxel-00aaaa":"t1","moxel-00bbbb":"t1","moxel-00cccc":"t3"})")
            << "https://api.moxel.test/x"
            << "Bearer t1,t3";
        QTest::newRow("no token") << QStringLiteral("{}") << "https://api.moxel.test/x"
                                  << "";
    }
    void tokenSoloAHostsPropios()
    {
        QFETCH(QString, tokens);
        QFETCH(QString, url);
        QFETCH(QString, esperado);
        VinculoConTokens v(tokens);
        Vinculo::usar(&v);
        const auto cabeceras = moxel_http::conLlave(QUrl(url), std::nullopt);
        // With no headers from the caller and no token to add, the result is nullopt and not an
        // empty set of headers.
        QCOMPARE(cabeceras.has_value(), !esperado.isEmpty());
        if (cabeceras)
            QCOMPARE(cabeceras->value("Authorization"), esperado.toUtf8());
    }

    // While start-up reads the tokens, requests to the service wait for them (and go out
    // with them); requests to other hosts, which never carry them, do not wait.
    void esperaLosTokens()
    {
        EntornoPrueba entorno;
        ServidorFalso servicio;
        moxel_http::configurar({servicio.base(), {}});
        QSettings prefs(entorno.ruta(QStringLiteral("p.ini")), QSettings::IniFormat);
        prefs.setValue("vinculo_tokens", QStringLiteral(R"({"moxel-00aaaa":"t1"})"));
        Vinculo v;
        Vinculo::usar(&v);
        // Marks the tokens as still to be read. This has to come before the requests below, or
        // they would leave at once without a token.
        v.esperarCarga();
        v.usarAlmacen(&prefs, nullptr);
        // Both coroutines start running here and stop at the wait; the tasks are kept so that
        // their results can be collected after loading.
        auto get = moxel_http::get(QUrl(servicio.base() + QStringLiteral("/x")));
        auto post = moxel_http::post(QUrl(servicio.base() + QStringLiteral("/y")), {}, "{}");
        // Another loopback address is another host: refused at once, without waiting.
        const auto fuera = QCoro::waitFor(moxel_http::get(QUrl(QStringLiteral("http://127.0.0.2:9/z"))));
        // Status 0 means that no HTTP answer arrived, which is different from an error status sent
        // by a server.
        QCOMPARE(fuera.status, 0);
        QVERIFY(fuera.fallo());
        // Gives the held requests a chance to go out, so that the empty list afterwards shows they
        // are waiting and not merely unprocessed.
        QCoreApplication::processEvents();
        QVERIFY(servicio.pedidos.isEmpty());
        // Reads the stored tokens and releases both waiting requests, which then carry t1.
        v.cargar();
        QCOMPARE(QCoro::waitFor(std::move(get)).status, 200);
        QCOMPARE(QCoro::waitFor(std::move(post)).status, 200);
        QCOMPARE(servicio.pedidos.size(), 2);
        for (const auto &p : std::as_const(servicio.pedidos))
            QCOMPARE(p.cabeceras.value("authorization"), QByteArray("Bearer t1"));
    }

    // The caller's own headers survive, except for an authorization, which is replaced on the
    // service's host.
    void conLlaveConservaYReemplaza()
    {
        VinculoConTokens v(QStringLiteral(R"({"moxel-00aaaa":"t1"})"));
        Vinculo::usar(&v);
        const auto c = moxel_http::conLlave(
            QUrl(QStringLiteral("https://api.moxel.test/x")),
            moxel_http::Cabeceras{{"Content-Type", "application/json"}, {"authorization", "Bearer ajeno"}});
        QVERIFY(c);
        QCOMPARE(c->value("Content-Type"), QByteArray("application/json"));
        QCOMPARE(c->value("Authorization"), QByteArray("Bearer t1"));
        // Keys in Cabeceras are case-sensitive, so "authorization" and "Authorization" could sit
        // side by side. The old one must be removed, or both would be sent.
        QVERIFY(!c->contains("authorization"));
        // A foreign host gets the caller's headers untouched.
        const auto ajeno =
            moxel_http::conLlave(QUrl(QStringLiteral("https://otro.example/")), moxel_http::Cabeceras{{"X", "1"}});
        QCOMPARE(*ajeno, (moxel_http::Cabeceras{{"X", "1"}}));
    }

    // The additional host counts only if it is a numeric address; a name there is ignored, so it
    // receives no tokens. The trailing slash of the base is removed, so that paths can be appended
    // directly.
    void soloUnHostExtraNumerico()
    {
        moxel_http::configurar({QStringLiteral("https://api.moxel.test/"), QStringLiteral("otro.example")});
        QCOMPARE(moxel_http::servicioBase(), QStringLiteral("https://api.moxel.test"));
        QVERIFY(!moxel_http::esServerMoxel(QUrl(QStringLiteral("https://otro.example/x"))));
        QVERIFY(moxel_http::esServerMoxel(QUrl(QStringLiteral("https://api.moxel.test/x"))));
    }

    // Settings are resolved in three steps: the built-in default, then the file, then the
    // environment, each one overriding the one before.
    void ajustesDelEntornoSobreElArchivo()
    {
        EntornoPrueba entorno;
        QSettings archivo(entorno.ruta(QStringLiteral("p.ini")), QSettings::IniFormat);
        QCOMPARE(moxel_http::leerAjustes(&archivo).servicioBase, QStringLiteral(MOXEL_SERVICIO_BASE_DEFECTO));
        archivo.setValue(QStringLiteral("servicioBase"), QStringLiteral("http://archivo.test/"));
        archivo.setValue(QStringLiteral("hostConocidoExtra"), QStringLiteral("10.0.0.9"));
        QCOMPARE(moxel_http::leerAjustes(&archivo).servicioBase, QStringLiteral("http://archivo.test"));
        QCOMPARE(moxel_http::leerAjustes(&archivo).hostConocidoExtra, QStringLiteral("10.0.0.9"));
        qputenv("MOXEL_SERVICIO_BASE", "http://127.0.0.1:9999");
        qputenv("MOXEL_HOST_EXTRA", "127.0.0.2");
        QCOMPARE(moxel_http::leerAjustes(&archivo).servicioBase, QStringLiteral("http://127.0.0.1:9999"));
        QCOMPARE(moxel_http::leerAjustes(&archivo).hostConocidoExtra, QStringLiteral("127.0.0.2"));
        // The environment belongs to the whole process, so the variables are removed before the
        // next test.
        qunsetenv("MOXEL_SERVICIO_BASE");
        qunsetenv("MOXEL_HOST_EXTRA");
    }

    void getLlevaTokenYRespetaElPlazo()
    {
        ServidorFalso servidor;
        moxel_http::configurar({servidor.base(), {}});
        VinculoConTokens v(QStringLiteral(R"({"moxel-00aaaa":"t1"})"));
        Vinculo::usar(&v);
        const auto r = QCoro::waitFor(moxel_http::get(QUrl(servidor.base() + QStringLiteral("/a"))));
        QCOMPARE(r.status, 200);
        // value(0) gives an empty request if none was recorded, so a missing request shows up as a
        // failed comparison and not as an out-of-range access.
        QCOMPARE(servidor.pedidos.value(0).cabeceras.value("authorization"), QByteArray("Bearer t1"));

        // The server takes the request but stays silent, so the client's own 50 ms limit has to
        // end the wait.
        servidor.responder = [](const auto &) { return ServidorFalso::Guion{.callar = true}; };
        const auto lento = QCoro::waitFor(moxel_http::get(QUrl(servidor.base() + QStringLiteral("/b")), 50ms));
        QCOMPARE(lento.status, 0);
        QVERIFY(lento.error.startsWith(QStringLiteral("timeout")));
    }

    // Up to the cap a body arrives whole; one byte more is a failure, and is logged.
    void cuerpoConTope()
    {
        ServidorFalso servidor;
        moxel_http::configurar({servidor.base(), {}});
        const QByteArray justo(moxel_http::kCuerpoMaximo, 'a');
        // Captures by reference, so the large body is not copied into the lambda; it has to
        // outlive the requests made below.
        servidor.responder = [&](const auto &p) {
            return ServidorFalso::Guion{200, p.ruta == "/justo" ? justo : justo + 'a'};
        };
        const auto r = QCoro::waitFor(moxel_http::get(QUrl(servidor.base() + QStringLiteral("/justo"))));
        QCOMPARE(r.status, 200);
        QCOMPARE(r.cuerpo.size(), moxel_http::kCuerpoMaximo);
        // Must be set up before the request. It also makes the test fail if the warning is not
        // logged.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^moxel_http: answer larger than")));
        const auto grande = QCoro::waitFor(moxel_http::get(QUrl(servidor.base() + QStringLiteral("/grande"))));
        QCOMPARE(grande.status, 0);
        QVERIFY(grande.fallo());
        // Nothing of the oversized body is handed over, so a caller cannot mistake a cut-off
        // answer for a full one.
        QVERIFY(grande.cuerpo.isEmpty());
    }

    // Robot ids go into the query percent-encoded, so whatever they contain stays one value: &
    // becomes %26, = becomes %3D and / becomes %2F.
    void urlDelRobotEscapaIdsHostiles_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("consulta");
        QTest::newRow("valid") << "moxel-00d9b4"
                               << "device=moxel-00d9b4";
        QTest::newRow("query injection") << "x&device=otro"
                                         << "device=x%26device%3Dotro";
        // Dots need no escaping in a query; with the slashes encoded they cannot move the path,
        // which the test compares separately.
        QTest::newRow("path") << "../../admin"
                              << "device=..%2F..%2Fadmin";
        QTest::newRow("spaces") << "a b"
                                << "device=a%20b";
    }
    void urlDelRobotEscapaIdsHostiles()
    {
        QFETCH(QString, id);
        QFETCH(QString, consulta);
        const QUrl url = moxel_http::urlDelRobot(QStringLiteral("/device/config"), id);
        QCOMPARE(url.path(), QStringLiteral("/device/config"));
        // Asks for the encoded form on purpose: the default form would turn %20 back into a space
        // and hide whether it was escaped.
        QCOMPARE(url.query(QUrl::FullyEncoded), consulta);
    }

    // Covers reading from and writing to a robot: which answers count as success, and what happens
    // without a robot id.
    void patronDelRobot()
    {
        ServidorFalso servidor;
        moxel_http::configurar({servidor.base(), {}});
        int status = 200;
        QByteArray cuerpo = R"({"reminders":[]})";
        // Status and body are captured by reference, so the assignments below change the next
        // answer without installing a new responder.
        servidor.responder = [&](const auto &) { return ServidorFalso::Guion{status, cuerpo}; };
        const auto leer = [] {
            return QCoro::waitFor(moxel_http::leerDelRobot(QStringLiteral("/reminders"), QStringLiteral("moxel-00aaaa"),
                                                           {{QStringLiteral("dias"), QStringLiteral("62")}},
                                                           QStringLiteral("error fetching reminders ")));
        };
        QVERIFY(leer().has_value());
        // The robot id comes first, followed by the caller's parameters.
        QCOMPARE(servidor.pedidos.last().ruta, QByteArray("/reminders?device=moxel-00aaaa&dias=62"));

        // 204 is a success in HTTP terms but is refused here, since a read is expected to bring a
        // body.
        status = 204;
        QVERIFY(!leer().has_value());
        status = 200;
        // The status is fine but the body does not parse. The result is empty, and the log line
        // begins with the text the caller supplied.
        cuerpo = "{no es json";
        QTest::ignoreMessage(QtDebugMsg,
                             QRegularExpression(QStringLiteral("^moxel_controller: error fetching reminders ")));
        QVERIFY(!leer().has_value());

        // With an empty robot id both helpers report failure without contacting the server, so the
        // number of recorded requests must not move.
        const int antes = servidor.pedidos.size();
        QVERIFY(!QCoro::waitFor(moxel_http::leerDelRobot(QStringLiteral("/x"), {}, {}, {})).has_value());
        QVERIFY(!QCoro::waitFor(moxel_http::cambiarEnRobot(QStringLiteral("/x"), {}, {}, {})));
        QCOMPARE(servidor.pedidos.size(), antes);

        status = 200;
        // The caller's fields and the robot id travel together in one JSON object, here "id" 7
        // next to "device".
        QVERIFY(QCoro::waitFor(moxel_http::cambiarEnRobot(QStringLiteral("/reminders/toggle"),
                                                          QStringLiteral("moxel-00aaaa"), {{"id", 7}}, {})));
        const auto enviado = QJsonDocument::fromJson(servidor.pedidos.last().cuerpo).object();
        QCOMPARE(enviado.value("device").toString(), QStringLiteral("moxel-00aaaa"));
        QCOMPARE(enviado.value("id").toInt(), 7);
        QCOMPARE(servidor.pedidos.last().cabeceras.value("content-type"), QByteArray("application/json"));
        // Writing is as strict as reading: 201 counts as a failure although HTTP treats it as
        // success.
        status = 201;
        QVERIFY(
            !QCoro::waitFor(moxel_http::cambiarEnRobot(QStringLiteral("/x"), QStringLiteral("moxel-00aaaa"), {}, {})));
    }
};

QTEST_GUILESS_MAIN(TestMoxelHttp)
#include "test_moxel_http.moc"
