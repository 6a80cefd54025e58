/*
 * Drives a VinculoScreenModel as its screen would, with a real Vinculo and a scripted
 * ServidorFalso behind it. The model asks /vinculo/estado, the answer picks the mode, and
 * principal() then does what that mode calls for: claim, log in, reset the PIN, retry or go back
 * to typing the id. Answers come from _guion when a request arrives, so a test sets an entry
 * before the step that needs it. The model's actions return before the answer is in, hence the
 * QTRY_ waits.
 */
#include "link/moxel_http.h"
#include "link/vinculo.h"
#include "link/vinculo_screen_model.h"
#include "platform/proteccion_tokens.h"
#include "utils/tarea.h"

#include "entorno_prueba.h"
#include "servidor_falso.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using Modo = VinculoScreenModel::Modo;

class TestVinculoScreenModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> _entorno;
    std::unique_ptr<QSettings> _prefs;
    std::unique_ptr<ServidorFalso> _servidor;
    // Uses _prefs through a raw pointer; being declared later, it is destroyed first.
    std::unique_ptr<Vinculo> _vinculo;
    QMap<QByteArray, ServidorFalso::Guion> _guion; // by path

    // Gives the model its Vinculo and its robot before consultar(), which needs both to ask about
    // the owner, then waits for the expected mode. The script for /vinculo/estado must be in place
    // before this call.
    std::unique_ptr<VinculoScreenModel> modeloEn(Modo esperado)
    {
        auto m = std::make_unique<VinculoScreenModel>();
        m->usarVinculo(_vinculo.get());
        m->setRobotId(QStringLiteral("moxel-00d9b4"));
        m->consultar();
        // On failure QTRY_COMPARE leaves its function with a plain return, which would not compile
        // in one that returns a pointer. The lambda takes that return, so after a failed wait the
        // model is still handed back and the test is already marked as failed.
        [&] { QTRY_COMPARE(m->modo(), esperado); }();
        return m;
    }
    // Counts the requests to one path so far, mainly to prove that a step sent nothing.
    int pedidosA(const QByteArray &ruta) const
    {
        return int(std::count_if(_servidor->pedidos.begin(), _servidor->pedidos.end(),
                                 [&](const auto &p) { return p.ruta == ruta; }));
    }

private Q_SLOTS:
    void init()
    {
        _entorno = std::make_unique<EntornoPrueba>();
        _prefs = std::make_unique<QSettings>(_entorno->ruta(QStringLiteral("p.ini")), QSettings::IniFormat);
        _servidor = std::make_unique<ServidorFalso>();
        // The map is read at each request, so a test can change an answer while the model lives. A
        // path without an entry gets a default-built Guion.
        _servidor->responder = [this](const ServidorFalso::Pedido &p) { return _guion.value(p.ruta); };
        moxel_http::configurar({_servidor->base(), {}});
        _vinculo = std::make_unique<Vinculo>();
        _vinculo->usarAlmacen(_prefs.get(), std::make_unique<ProteccionConLlave>(_entorno->ruta(QStringLiteral("k"))));
        // The store is loaded here because falta() answers false for any robot before that.
        _vinculo->cargar();
        // The map outlives a single test, so answers left by the previous one have to go.
        _guion.clear();
    }

    void consultaElDueno_data()
    {
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<int>("status");
        QTest::addColumn<Modo>("modo");
        QTest::addColumn<QString>("titulo");
        // Titles show the robot in its short form: moxel-00d9b4 becomes Moxel-D9B4.
        QTest::newRow("no owner") << QByteArray(R"({"dueno":false})") << 200 << Modo::Crear << "Protege a Moxel-D9B4";
        QTest::newRow("owner") << QByteArray(R"({"dueno":true,"email":"a***@x.co"})") << 200 << Modo::Entrar
                               << "Moxel-D9B4 ya tiene dueño";
        QTest::newRow("service error") << QByteArray("{}") << 500 << Modo::SinRed << "Sin conexión";
        // A 404 means an unknown robot only together with the code no_existe; with any other body
        // it is handled like a service failure.
        QTest::newRow("other 404") << QByteArray(R"({"error":"ruta"})") << 404 << Modo::SinRed << "Sin conexión";
        QTest::newRow("unknown robot") << QByteArray(R"({"error":"no_existe"})") << 404 << Modo::NoExiste
                                       << "No encontramos ese Moxel";
    }
    void consultaElDueno()
    {
        QFETCH(QByteArray, respuesta);
        QFETCH(int, status);
        QFETCH(Modo, modo);
        QFETCH(QString, titulo);
        _guion["/vinculo/estado"] = {status, respuesta};
        auto m = modeloEn(modo);
        QCOMPARE(m->titulo(), titulo);
        // A failed query shows as a mode of its own, not as an error text.
        QVERIFY(m->error().isEmpty());
    }

    void sinRedReintentaYSalta()
    {
        moxel_http::configurar({QStringLiteral("http://127.0.0.1:1"), {}});
        auto m = modeloEn(Modo::SinRed);
        QCOMPARE(m->texto(), QStringLiteral("Para vincular a Moxel-D9B4 el teléfono necesita internet."));
        QCOMPARE(m->botonPrincipal(), QStringLiteral("Reintentar"));
        // The address changes under a living model, and its retry must reach the new one, so a
        // model must not hold on to the address it started with.
        moxel_http::configurar({_servidor->base(), {}});
        _guion["/vinculo/estado"] = {200, R"({"dueno":false})"};
        m->principal();
        QTRY_COMPARE(m->modo(), Modo::Crear);
        QSignalSpy saltado(m.get(), &VinculoScreenModel::saltado);
        m->ahoraNo();
        QCOMPARE(saltado.size(), 1);
    }

    // A mistyped id is not a network problem: the way out is typing it again.
    void robotDesconocidoVuelveAEscribir()
    {
        _guion["/vinculo/estado"] = {404, R"({"error":"no_existe"})"};
        auto m = modeloEn(Modo::NoExiste);
        QVERIFY(m->texto().contains(u"Moxel-D9B4"));
        QCOMPARE(m->botonPrincipal(), QStringLiteral("Escribir otro ID"));
        QSignalSpy cancelado(m.get(), &VinculoScreenModel::cancelado);
        m->principal();
        QCOMPARE(cancelado.size(), 1);
        // Still the single request from modeloEn(): here principal() leaves the screen instead of
        // asking again.
        QCOMPARE(pedidosA("/vinculo/estado"), 1);
    }

    // An edit is taken whole or refused whole; what remains after a refusal is the "12" typed
    // before.
    void camposSoloSeisDigitos_data()
    {
        QTest::addColumn<QString>("escrito");
        QTest::addColumn<QString>("queda");
        QTest::newRow("digits") << "1234"
                                << "1234";
        QTest::newRow("six") << "123456"
                             << "123456";
        // Seven digits are not cut to six: the result is "12", not "123456".
        QTest::newRow("seventh digit") << "1234567"
                                       << "12";
        QTest::newRow("letter") << "12a"
                                << "12";
        // Unicode counts this character as a digit, as QChar::isDigit() would, but only 0 to 9 are
        // accepted.
        QTest::newRow("arabic-indic digit") << QString::fromUtf8("12\u0663") << "12";
        // Empty text is accepted, or the user could not clear the field.
        QTest::newRow("empty") << ""
                               << "";
    }
    void camposSoloSeisDigitos()
    {
        QFETCH(QString, escrito);
        QFETCH(QString, queda);
        VinculoScreenModel m;
        m.setPin(QStringLiteral("12"));
        m.setCodigo(QStringLiteral("12"));
        // Created after the first edits, so it counts one notice from each of the two setters
        // below.
        QSignalSpy avisos(&m, &VinculoScreenModel::camposChanged);
        m.setPin(escrito);
        m.setCodigo(escrito);
        QCOMPARE(m.pin(), queda);
        QCOMPARE(m.codigo(), queda);
        QCOMPARE(avisos.size(), 2); // a refused edit still tells the field to snap back
        // The mail field keeps its spaces while the user types; they are removed only on sending,
        // as guardarPinRevisaAntesDeEnviar() checks.
        m.setCorreo(QStringLiteral(" ana@x.co "));
        QCOMPARE(m.correo(), QStringLiteral(" ana@x.co "));
    }

    // Length is checked before equality, and both before anything is sent, so neither mistake
    // costs a request.
    void guardarPinRevisaAntesDeEnviar()
    {
        _guion["/vinculo/estado"] = {200, R"({"dueno":false})"};
        auto m = modeloEn(Modo::Crear);
        m->setPin(QStringLiteral("12345"));
        m->principal();
        QCOMPARE(m->error(), QStringLiteral("El PIN lleva 6 números."));
        m->setPin(QStringLiteral("481516"));
        m->setPin2(QStringLiteral("481517"));
        m->principal();
        QCOMPARE(m->error(), QStringLiteral("Los dos PIN no coinciden."));
        QCOMPARE(pedidosA("/vinculo/reclamar"), 0);

        // Someone else claimed it meanwhile: the PIN-entry step, fields cleared.
        _guion["/vinculo/reclamar"] = {409, R"({"error":"tiene_dueno"})"};
        m->setPin2(QStringLiteral("481516"));
        m->setCorreo(QStringLiteral("  ana@example.com "));
        m->principal();
        // ocupado() is already true when principal() returns, which lets the next line wait for
        // the end without missing the start.
        QVERIFY(m->ocupado());
        QTRY_VERIFY(!m->ocupado());
        QCOMPARE(m->modo(), Modo::Entrar);
        QCOMPARE(m->error(), QStringLiteral("Este Moxel ya tiene dueño. Pide el PIN."));
        QVERIFY(m->pin().isEmpty() && m->pin2().isEmpty());
        QVERIFY(_servidor->pedidos.last().cuerpo.contains(R"("email":"ana@example.com")"));
    }

    void guardarPinVincula()
    {
        _guion["/vinculo/estado"] = {200, R"({"dueno":false})"};
        _guion["/vinculo/reclamar"] = {200, R"({"ok":true,"token":"tok"})"};
        auto m = modeloEn(Modo::Crear);
        // Listens to the Vinculo and not to the model, because the Vinculo is what keeps the
        // token. The signal may come before the model has finished, so ocupado() is awaited
        // separately.
        QSignalSpy vinculado(_vinculo.get(), &Vinculo::llavesChanged);
        m->setPin(QStringLiteral("481516"));
        m->setPin2(QStringLiteral("481516"));
        m->principal();
        QTRY_COMPARE(vinculado.size(), 1);
        QTRY_VERIFY(!m->ocupado());
        QVERIFY(!_vinculo->falta(QStringLiteral("moxel-00d9b4")));
        QVERIFY(m->error().isEmpty());
    }

    void pinIncorrectoYRecuperacion()
    {
        _guion["/vinculo/estado"] = {200, R"({"dueno":true,"email":""})"};
        _guion["/vinculo/entrar"] = {401, R"({"error":"pin","quedan":3})"};
        auto m = modeloEn(Modo::Entrar);
        m->setPin(QStringLiteral("000001"));
        m->principal();
        QTRY_COMPARE(m->error(), QStringLiteral("PIN incorrecto. Te quedan 3 intentos."));
        // A rejected PIN stays in its field so it can be corrected.
        QCOMPARE(m->pin(), QStringLiteral("000001"));

        // If the code could not be sent, the screen stays on PIN entry; the code step opens only
        // after a 200.
        _guion["/vinculo/recuperar"] = {500, "{}"};
        m->olvidePin();
        QTRY_COMPARE(m->error(), QStringLiteral("No se pudo (error 500)."));
        QCOMPARE(m->modo(), Modo::Entrar);

        _guion["/vinculo/recuperar"] = {200, R"({"ok":true,"email":"a***@example.com"})"};
        m->olvidePin();
        QTRY_COMPARE(m->modo(), Modo::Codigo);
        // The code step uses the same pin field for the new PIN, so the old entry must not be
        // carried over.
        QVERIFY(m->error().isEmpty() && m->pin().isEmpty());
        // The address comes from the answer to /vinculo/recuperar, as the one from /vinculo/estado
        // was empty.
        QVERIFY(m->texto().startsWith(QStringLiteral("Enviamos un código a a***@example.com. Vence en 15 minutos.")));

        m->setCodigo(QStringLiteral("12345"));
        m->setPin(QStringLiteral("481516"));
        m->setPin2(QStringLiteral("481516"));
        m->principal();
        QCOMPARE(m->error(), QStringLiteral("El código lleva 6 números."));
        QCOMPARE(pedidosA("/vinculo/restablecer"), 0);

        _guion["/vinculo/restablecer"] = {410, R"({"error":"codigo_vencido"})"};
        // Only the code is typed again: the two PIN fields still hold 481516 after the local
        // refusal.
        m->setCodigo(QStringLiteral("123456"));
        m->principal();
        QTRY_COMPARE(m->error(), QStringLiteral("El código venció. Pide otro."));
        QVERIFY(_servidor->pedidos.last().cuerpo.startsWith(
            R"({"device":"moxel-00d9b4","codigo":"123456","pin":"481516")"));

        // Going back clears code, PIN and error, so PIN entry does not begin with the new PIN that
        // was being chosen.
        m->volver();
        QCOMPARE(m->modo(), Modo::Entrar);
        QVERIFY(m->error().isEmpty() && m->codigo().isEmpty() && m->pin().isEmpty());
    }

    // When neither answer carries an address, the text speaks of the owner's mail in general.
    void textoDelCodigoSinCorreo()
    {
        _guion["/vinculo/estado"] = {200, R"({"dueno":true})"};
        _guion["/vinculo/recuperar"] = {200, R"({"ok":true})"};
        auto m = modeloEn(Modo::Entrar);
        m->olvidePin();
        QTRY_COMPARE(m->modo(), Modo::Codigo);
        QVERIFY(m->texto().startsWith(QStringLiteral("Enviamos un código a el correo del dueño.")));
    }

    void cancelarNoMientrasEspera()
    {
        _guion["/vinculo/estado"] = {200, R"({"dueno":true})"};
        // retener holds the answer back until soltar(), which keeps the model busy for as long as
        // the test needs.
        _guion["/vinculo/entrar"] = {.status = 200, .cuerpo = R"({"token":"tk"})", .retener = true};
        auto m = modeloEn(Modo::Entrar);
        QSignalSpy cancelado(m.get(), &VinculoScreenModel::cancelado);
        m->setPin(QStringLiteral("111111"));
        m->principal();
        m->cancelar();
        QCOMPARE(cancelado.size(), 0);
        // Destroying the screen while its request runs must be harmless, also when the
        // answer comes afterwards.
        QTRY_COMPARE(_servidor->retenidos(), 1);
        m.reset();
        _servidor->soltar(0);
        QTRY_COMPARE(tarea::enCurso(), 0);
        // The token is kept although its screen is gone, since the Vinculo outlives the model.
        QVERIFY(!_vinculo->cabecera().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestVinculoScreenModel)
#include "test_vinculo_screen_model.moc"
