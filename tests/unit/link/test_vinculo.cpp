/*
 * Checks how a Vinculo gets a robot's token from the service, keeps it sealed in the settings and
 * hands it back, and how a VincRes becomes the Spanish text shown to the user. Tests build their
 * Vinculo over one ini store, so a second instance over that store stands for the next start of
 * the program. Network tests first point moxel_http at an in-process ServidorFalso or at a local
 * port, then run each coroutine to its end with QCoro::waitFor. The answer must be set before the
 * call that asks for it.
 */
#include "link/moxel_http.h"
#include "link/vinculo.h"
#include "platform/proteccion_tokens.h"

#include "entorno_prueba.h"
#include "servidor_falso.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

// QTest::addColumn and QFETCH carry their values by metatype, so Qt has to know VincRes before the
// data tables use it.
Q_DECLARE_METATYPE(VincRes)

namespace {

// Text that is not a JSON object gives an empty object instead of a failure, so a typo in a row's
// JSON would quietly turn it into a row without an error code.
VincRes res(int status, const char *json) { return VincRes{status, QJsonDocument::fromJson(json).object()}; }

} // namespace

class TestVinculo : public QObject
{
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> _entorno;
    // Declared after _entorno and so destroyed before it, while the environment that gave the ini
    // path still exists.
    std::unique_ptr<QSettings> _prefs;

    // Each call makes a new protector over the same key path, so what one Vinculo seals, the next
    // one in the same test can open.
    std::unique_ptr<ProteccionTokens> proteccion()
    {
        return std::make_unique<ProteccionConLlave>(_entorno->ruta(QStringLiteral("llave")));
    }
    // The result has its store attached but not loaded; callers decide when to run cargar().
    // _prefs keeps ownership of the settings and must outlive the Vinculo, while the protector is
    // handed over.
    std::unique_ptr<Vinculo> nuevo()
    {
        auto v = std::make_unique<Vinculo>();
        v->usarAlmacen(_prefs.get(), proteccion());
        return v;
    }

private Q_SLOTS:
    // QtTest runs this before each test function and each data row, so no stored token passes from
    // one to the next. The environment comes first because it supplies the path of the ini file.
    void init()
    {
        _entorno = std::make_unique<EntornoPrueba>();
        _prefs = std::make_unique<QSettings>(_entorno->ruta(QStringLiteral("p.ini")), QSettings::IniFormat);
    }

    void mensajes_data()
    {
        QTest::addColumn<VincRes>("r");
        QTest::addColumn<QString>("mensaje");
        // A default-built result reads as no answer at all, not as an error with a status number.
        QTest::newRow("no answer") << VincRes{} << "Sin conexión con el servidor. Intenta de nuevo.";
        QTest::newRow("pin quedan 2") << res(401, R"({"error":"pin","quedan":2})")
                                      << "PIN incorrecto. Te quedan 2 intentos.";
        // A fractional count is cut, not rounded: 2.7 must say 2, where rounding would promise 3.
        QTest::newRow("pin quedan 2.7") << res(401, R"({"error":"pin","quedan":2.7})")
                                        << "PIN incorrecto. Te quedan 2 intentos.";
        // With a count of 0, or a count sent as text, the sentence about remaining attempts is
        // left out altogether.
        QTest::newRow("pin quedan 0") << res(401, R"({"error":"pin","quedan":0})") << "PIN incorrecto.";
        QTest::newRow("pin quedan text") << res(401, R"({"error":"pin","quedan":"3"})") << "PIN incorrecto.";
        // Waits are rounded up to whole minutes: 59 s gives 1 min, never 0.
        QTest::newRow("locked 59 s") << res(429, R"({"error":"bloqueado","segundos":59})")
                                     << "Demasiados intentos. Prueba de nuevo en 1 min.";
        QTest::newRow("locked 3600 s") << res(429, R"({"error":"bloqueado","segundos":3600})")
                                       << "Demasiados intentos. Prueba de nuevo en 1 h.";
        // Hours are rounded up as well: 3600 s is exactly 1 h, and one second more already gives 2
        // h.
        QTest::newRow("locked 3601 s") << res(429, R"({"error":"bloqueado","segundos":3601})")
                                       << "Demasiados intentos. Prueba de nuevo en 2 h.";
        // A missing wait counts as zero and is still shown, as 0 min.
        QTest::newRow("locked no seconds")
            << res(429, R"({"error":"bloqueado"})") << "Demasiados intentos. Prueba de nuevo en 0 min.";
        QTest::newRow("weak pin") << res(400, R"({"error":"pin_debil"})")
                                  << "Usa 6 números que no sean todos iguales ni seguidos (como 123456).";
        QTest::newRow("email") << res(400, R"({"error":"email"})") << "Ese correo no parece válido.";
        QTest::newRow("owned") << res(409, R"({"error":"tiene_dueno"})") << "Este Moxel ya tiene dueño. Pide el PIN.";
        // Unlike a wrong PIN, a wrong code shows its count even at 0; the next row shows that only
        // the missing member drops that sentence.
        QTest::newRow("code quedan 0") << res(401, R"({"error":"codigo","quedan":0})")
                                       << "Código incorrecto. Te quedan 0 intentos.";
        QTest::newRow("code") << res(401, R"({"error":"codigo"})") << "Código incorrecto.";
        QTest::newRow("code expired") << res(410, R"({"error":"codigo_vencido"})") << "El código venció. Pide otro.";
        QTest::newRow("proof") << res(403, R"({"error":"falta_prueba"})")
                               << "Acerca el teléfono a Moxel para vincularlo.";
        QTest::newRow("no owner") << res(409, R"({"error":"sin_dueno"})") << "Este Moxel no tiene dueño todavía.";
        // An answer without a known error code falls back on the HTTP status.
        QTest::newRow("other") << res(500, "{}") << "No se pudo (error 500).";
    }
    void mensajes()
    {
        QFETCH(VincRes, r);
        QFETCH(QString, mensaje);
        QCOMPARE(r.mensaje(), mensaje);
    }

    // Until the store has been read, falta() answers false, so a caller that asks too early is not
    // told to link a robot whose token may be waiting in the store.
    void faltaAntesYDespuesDeCargar()
    {
        auto v = nuevo();
        QVERIFY(!v->falta(QStringLiteral("moxel-00aaaa")));
        QSignalSpy cambios(v.get(), &Vinculo::cargadoChanged);
        v->cargar();
        QCOMPARE(cambios.size(), 1);
        QVERIFY(v->cargado());
        QVERIFY(v->falta(QStringLiteral("moxel-00aaaa")));
        // An empty id does not count as a robot to link, even after loading.
        QVERIFY(!v->falta(QString()));
        // Skipping holds for the given id alone: the other robot is still reported as missing.
        v->saltar(QStringLiteral("moxel-00aaaa"));
        QVERIFY(!v->falta(QStringLiteral("moxel-00aaaa")));
        QVERIFY(v->falta(QStringLiteral("moxel-00bbbb")));
    }

    // A token is taken only from an answer that has both status 200 and a non-empty token; the
    // first three calls each break one of these conditions.
    void tomaElTokenSoloCon200()
    {
        ServidorFalso servidor;
        moxel_http::configurar({servidor.base(), {}});
        ServidorFalso::Guion respuesta{200, R"({"ok":true})"};
        // The handler reads respuesta by reference, so assigning to it changes the next answer
        // without installing a new handler.
        servidor.responder = [&](const auto &) { return respuesta; };
        auto v = nuevo();
        v->cargar();
        const QString id = QStringLiteral("moxel-00aaaa");

        QCOMPARE(QCoro::waitFor(v->entrar(id, QStringLiteral("111111"))).status, 200);
        QVERIFY(v->falta(id));
        // This refusal carries a token on purpose: reading the member without looking at the
        // status would link the robot.
        respuesta = {401, R"({"error":"pin","quedan":4,"token":"no"})"};
        QCoro::waitFor(v->entrar(id, QStringLiteral("111111")));
        QVERIFY(v->falta(id));
        respuesta = {200, R"({"token":""})"};
        QCoro::waitFor(v->entrar(id, QStringLiteral("111111")));
        QVERIFY(v->falta(id));

        respuesta = {200, R"({"token":"secreto-1"})"};
        // Created after the refused answers, so the count of 1 belongs to reclamar() alone.
        QSignalSpy cambios(v.get(), &Vinculo::llavesChanged);
        QCoro::waitFor(v->reclamar(id, QStringLiteral("481516"), QStringLiteral("a@b.co")));
        QCOMPARE(cambios.size(), 1);
        QCOMPARE(v->llaveDe(id), QStringLiteral("secreto-1"));

        // The request: its members in order, no bearer header, this PC's name.
        const auto &pedido = servidor.pedidos.last();
        QCOMPARE(pedido.ruta, QByteArray("/vinculo/reclamar"));
        QVERIFY(!pedido.cabeceras.contains("authorization"));
        // The prefix stops at the opening quote of telefono because the name that follows depends
        // on the machine. device, pin, email is not alphabetical, so a body written from a
        // QJsonObject, which sorts its keys, would fail here.
        const QByteArray esperado =
            "{\"device\":\"moxel-00aaaa\",\"pin\":\"481516\",\"email\":\"a@b.co\",\"telefono\":\"";
        QVERIFY(pedido.cuerpo.startsWith(esperado));

        // Stored sealed, never in the clear, and the old key is gone.
        const QString guardado = _prefs->value(QStringLiteral("vinculo_tokens")).toString();
        QVERIFY(!guardado.contains(QStringLiteral("secreto-1")));
        QVERIFY(!_prefs->contains(QStringLiteral("vinculo_ble")));
        // A second instance has only the settings and the key path to work from, so the match
        // proves that the sealed value can be opened again.
        auto otro = nuevo();
        otro->cargar();
        QCOMPARE(otro->llaveDe(id), QStringLiteral("secreto-1"));
    }

    // Tokens stored as plain JSON are still accepted. Loading alone replaces them with the sealed
    // form and drops vinculo_ble; no new token has to arrive first.
    void jsonAntiguoSeCargaYSeReescribeProtegido()
    {
        // The robot ending in b stands before the one ending in a, so a reader that sorts the
        // members would give "ta,tb" and fail.
        _prefs->setValue(QStringLiteral("vinculo_tokens"),
                         QStringLiteral(R"({"moxel-00bbbb":"tb","moxel-00aaaa":"ta"})"));
        _prefs->setValue(QStringLiteral("vinculo_ble"), QStringLiteral("viejo"));
        auto v = nuevo();
        v->cargar();
        QCOMPARE(v->cabecera(), QStringLiteral("tb,ta")); // the order they were linked in
        QVERIFY(!_prefs->value(QStringLiteral("vinculo_tokens")).toString().contains(QStringLiteral("tb")));
        QVERIFY(!_prefs->contains(QStringLiteral("vinculo_ble")));
        auto otro = nuevo();
        otro->cargar();
        QCOMPARE(otro->cabecera(), QStringLiteral("tb,ta"));
    }

    // Loading keeps at most the 1000 newest robots: of 200000, the first 199000 go, which leaves
    // t199000 to t199999.
    void almacenEnormeSeRecorta()
    {
        QByteArray json = "{";
        // Ids count in six hexadecimal digits and tokens in decimal, so the last pair is
        // moxel-030d3f with t199999. Each pair ends in a comma because the repeated id still has
        // to follow.
        for (int i = 0; i < 200000; ++i)
            json += QStringLiteral("\"moxel-%1\":\"t%2\",").arg(i, 6, 16, QChar(u'0')).arg(i).toUtf8();
        json += "\"moxel-000000\":\"repetido\"}"; // a repeat keeps its first place
        _prefs->setValue(QStringLiteral("vinculo_tokens"), QString::fromUtf8(json));
        // Must be announced before the load; QtTest also fails the test if the message never
        // comes.
        QTest::ignoreMessage(QtWarningMsg, "vinculo: 200000 robots guardados; descarto los 199000 más antiguos");
        auto v = nuevo();
        v->cargar();
        const QStringList tokens = v->cabecera().split(u',');
        QCOMPARE(tokens.size(), 1000);
        QCOMPARE(tokens.first(), QStringLiteral("t199000"));
        QCOMPARE(tokens.last(), QStringLiteral("t199999"));
        // Had the repeat moved its id to the end, that robot would be among the newest 1000 and
        // "repetido" would be the last token.
        QVERIFY(!v->tiene(QStringLiteral("moxel-000000")));
        auto otro = nuevo(); // rewritten sealed, with the robots kept
        otro->cargar();
        QCOMPARE(otro->cabecera(), v->cabecera());
    }

    // The sizes lie just beside the 32 bytes that the test expects of a good key, plus the empty
    // file.
    void llaveDanadaSeReemplaza_data()
    {
        QTest::addColumn<QByteArray>("llave");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("31 bytes") << QByteArray(31, 'k');
        QTest::newRow("33 bytes") << QByteArray(33, 'k');
    }
    // A key file of the wrong size must not block linking: it is replaced, and the token sealed
    // with the new key can be read at the next start.
    void llaveDanadaSeReemplaza()
    {
        QFETCH(QByteArray, llave);
        ServidorFalso servidor;
        moxel_http::configurar({servidor.base(), {}});
        // Each answer carries another token, so finding t1 after the restart shows that it came
        // from the store and not from a second login.
        int token = 0;
        servidor.responder = [&](const auto &) {
            return ServidorFalso::Guion{200, QStringLiteral(R"({"token":"t%1"})").arg(++token).toUtf8()};
        };
        // The bad key has to lie where proteccionDelSistema() looks, and be there before the first
        // start.
        const QString ruta = _entorno->ruta(QStringLiteral("config/Moxel/llave-vinculo"));
        QDir().mkpath(QFileInfo(ruta).path());
        QFile archivo(ruta);
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        archivo.write(llave);
        archivo.close();
        const QString id = QStringLiteral("moxel-00aaaa");
        // Each start-up uses the key of the temporary home, as the program does.
        const auto arrancar = [this] {
            auto v = std::make_unique<Vinculo>();
            v->usarAlmacen(_prefs.get(), proteccionDelSistema());
            v->cargar();
            return v;
        };
        auto v = arrancar();
        // Announced only after the first start, so the warning has to come later than the load,
        // which finds no tokens to open.
        QTest::ignoreMessage(QtWarningMsg, "vinculo: la llave de los tokens no servía; se creó otra");
        QCOMPARE(QCoro::waitFor(v->entrar(id, QStringLiteral("111111"))).status, 200);
        QCOMPARE(QFileInfo(ruta).size(), 32);
        auto siguiente = arrancar();
        QCOMPARE(siguiente->llaveDe(id), QStringLiteral("t1")); // no PIN asked again
        QCOMPARE(servidor.pedidos.size(), 1);
    }

    // Members are taken one by one up to the first that cannot be used; a value that is no JSON
    // object, or a seal that does not open, gives no tokens.
    void valorDanadoCargaLoQuePuede_data()
    {
        QTest::addColumn<QString>("guardado");
        QTest::addColumn<QString>("cabecera");
        // t3 is a good token, yet it is dropped because it comes after the number.
        QTest::newRow("non-string member stops the copy") << R"({"a":"t1","b":5,"c":"t3"})"
                                                          << "t1";
        // The text breaks off inside t2: the complete pair before it stays and the half token is
        // not taken.
        QTest::newRow("cut short") << "{\"a\":\"t1\",\"b\":\"t2"
                                   << "t1";
        QTest::newRow("not json") << "{esto no es json"
                                  << "";
        QTest::newRow("array") << R"(["t1"])"
                               << "";
        QTest::newRow("tampered seal") << "moxel-sellado:1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"
                                       << "";
        QTest::newRow("unknown format") << "\x01\x02garbage"
                                        << "";
    }
    void valorDanadoCargaLoQuePuede()
    {
        QFETCH(QString, guardado);
        QFETCH(QString, cabecera);
        _prefs->setValue(QStringLiteral("vinculo_tokens"), guardado);
        auto v = nuevo();
        v->cargar();
        // A damaged store still counts as loaded; otherwise falta() would go on answering false
        // and the user would not be asked to link again.
        QVERIFY(v->cargado());
        QCOMPARE(v->cabecera(), cabecera);
    }

    void sinConexion()
    {
        // Nothing is expected to listen on this local port, so requests end without an HTTP
        // answer.
        moxel_http::configurar({QStringLiteral("http://127.0.0.1:1"), {}});
        auto v = nuevo();
        QCOMPARE(QCoro::waitFor(v->entrar(QStringLiteral("x"), QStringLiteral("1"))).status, 0);
        // Without an answer, canon() gives back the id it was given, and estado() leaves the owner
        // unset, which is different from knowing that there is none.
        QCOMPARE(QCoro::waitFor(v->canon(QStringLiteral("D9B4"))), QStringLiteral("D9B4"));
        QVERIFY(!QCoro::waitFor(v->estado(QStringLiteral("D9B4"))).dueno.has_value());
    }

    void estadoYCanon()
    {
        ServidorFalso servidor;
        moxel_http::configurar({servidor.base(), {}});
        ServidorFalso::Guion respuesta{200, R"({"device":"moxel-00d9b4","dueno":true,"email":"a***@x.co"})"};
        servidor.responder = [&](const auto &) { return respuesta; };
        auto v = nuevo();
        QCOMPARE(QCoro::waitFor(v->canon(QStringLiteral("d9b4"))), QStringLiteral("moxel-00d9b4"));
        const EstadoDueno e = QCoro::waitFor(v->estado(QStringLiteral("d9b4")));
        QCOMPARE(e.dueno, std::optional<bool>(true));
        QCOMPARE(e.email, QStringLiteral("a***@x.co"));

        // The text "true" is not a boolean and reads as false, though the field is set because the
        // service did answer. An empty device makes canon() return its argument unchanged.
        respuesta = {200, R"({"dueno":"true","device":""})"};
        QCOMPARE(QCoro::waitFor(v->estado(QStringLiteral("d9b4"))).dueno, std::optional<bool>(false));
        QCOMPARE(QCoro::waitFor(v->canon(QStringLiteral("d9b4"))), QStringLiteral("d9b4"));
        respuesta = {404, R"({"error":"no_existe"})"};
        QVERIFY(!QCoro::waitFor(v->estado(QStringLiteral("zz"))).dueno.has_value());
        // A body that is valid JSON but no object becomes an empty object.
        respuesta = {200, "[1,2]"};
        QCOMPARE(QCoro::waitFor(v->entrar(QStringLiteral("x"), QStringLiteral("1"))).json, QJsonObject());
    }

    // A host name that tells nothing about the PC, localhost or empty, is replaced by a fixed
    // word.
    void nombreDeEstePc_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("normal") << "escritorio-ana"
                                << "escritorio-ana";
        QTest::newRow("localhost") << "localhost"
                                   << "windows";
        QTest::newRow("empty") << ""
                               << "windows";
    }
    void nombreDeEstePc()
    {
        QFETCH(QString, host);
        QFETCH(QString, nombre);
        QCOMPARE(Vinculo::nombreDeEstePc(host), nombre);
    }
};

QTEST_GUILESS_MAIN(TestVinculo)
#include "test_vinculo.moc"
