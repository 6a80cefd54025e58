/*
 * Checks the two requests the app makes for things waiting at the service: CorreoPopup shows mail
 * arrivals, and MusicaPendiente opens a song address through MusicaService. Both ask for the
 * device id through a callback, so a test changes _id halfway to make the robot appear or vanish.
 * The pop-up's revisar() returns before the answer is in, so its tests wait with QTRY on the
 * request log, visible() or revisando(), while the music check is a coroutine awaited to its end.
 * Addresses end in an abridor that records them instead of opening anything.
 */
#include "link/moxel_http.h"
#include "mail/correo_popup.h"
#include "music/musica_pendiente.h"
#include "music/musica_service.h"
#include "utils/tarea.h"

#include "entorno_prueba.h"
#include "reloj_falso.h"
#include "servicio_guionado.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

// The arrival pop-up's checks and the voice music request, on a fake clock against a
// fake service.
class TestCorreoPopup
    : public QObject
    , ConServicioGuionado
{
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> _entorno;
    RelojFalso _reloj;
    // The lambdas read this on each call, so a change takes effect at the next attempt. Some tests
    // clear it, and init() sets it again.
    QString _id;

private Q_SLOTS:
    void init()
    {
        _entorno = std::make_unique<EntornoPrueba>();
        armarServicio();
        _id = QStringLiteral("moxel-00c0de");
    }

    void muestraYEsperaAlCierre()
    {
        _guion["/correo/popup"] = {200,
                                   "{\"hay\":true,\"items\":[{\"id\":1,\"de\":\"Juan\",\"asunto\":\"\","
                                   "\"url\":\"https://mail.example.com/1\"},5,{\"id\":2,\"asunto\":\"Hola\"}]}"};
        CorreoPopup p([this] { return _id; }, _reloj);
        QList<QUrl> abiertas;
        p.abridor = [&abiertas](const QUrl &u) {
            abiertas << u;
            return true;
        };
        QSignalSpy visible(&p, &CorreoPopup::visibleChanged);
        // Has to come before revisar(). It is also a check in itself, as the test fails if the
        // message never appears. The count is 2 because the bare 5 among the items is skipped.
        QTest::ignoreMessage(QtDebugMsg, "correo popup: mostrando 2");
        p.revisar();
        QTRY_VERIFY(p.visible());
        QCOMPARE(p.titulo(), QStringLiteral("Correos"));
        QCOMPARE(p.items()->rowCount(), 2);
        QCOMPARE(p.items()->valor(0, CorreoPopup::Asunto).toString(), QStringLiteral("(sin asunto)"));
        p.abrir(p.items()->valor(0, CorreoPopup::Url).toString());
        // Only web addresses reach the opener; this one must leave no trace in the list.
        p.abrir(QStringLiteral("file:///etc/passwd"));
        QCOMPARE(abiertas, (QList<QUrl>{QUrl(QStringLiteral("https://mail.example.com/1"))}));

        // While it shows, returning to the app asks nothing. Once all the work started so
        // far is over, a check it sent has been answered.
        p.alVolver();
        QTRY_COMPARE(tarea::enCurso(), 0);
        QCOMPARE(int(pedidosA("/correo/popup").size()), 1);
        p.cerrar();
        // Closing clears both states, and the next return to the app asks again.
        QVERIFY(!p.visible() && !p.revisando());
        _guion["/correo/popup"] = {200, "{\"hay\":false,\"items\":[]}"};
        p.alVolver();
        QTRY_COMPARE(int(pedidosA("/correo/popup").size()), 2);
        QTRY_VERIFY(!p.revisando());
        QVERIFY(!p.visible());
        // One change on showing and one on closing; the second answer, with nothing to show, adds
        // none.
        QCOMPARE(visible.size(), 2);
    }

    void nadaQueMostrar_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("cuerpo");
        // The body says there is something, but the status decides.
        QTest::newRow("500") << 500 << QByteArray(R"({"hay":true})");
        QTest::newRow("hay falso") << 200 << QByteArray(R"({"hay":false})");
        QTest::newRow("sin items") << 200 << QByteArray(R"({"hay":true,"items":[]})");
        // An item with a wrong type counts as nothing to show, not as an error on screen.
        QTest::newRow("tipos malos") << 200 << QByteArray(R"({"hay":true,"items":[{"id":"x"}]})");
        QTest::newRow("no es json") << 200 << QByteArray("{");
    }

    void nadaQueMostrar()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, cuerpo);
        _guion["/correo/popup"] = {status, cuerpo};
        CorreoPopup p([this] { return _id; }, _reloj);
        p.revisar();
        // visible() is false from the start, so the last check means something only after the
        // request has gone out and the answer has been handled.
        QTRY_COMPARE(int(pedidosA("/correo/popup").size()), 1);
        QTRY_VERIFY(!p.revisando());
        QVERIFY(!p.visible());
    }

    void reintentaPorElIdCada3s()
    {
        _id.clear();
        _guion["/correo/popup"] = {200, R"({"hay":false})"};
        CorreoPopup p([this] { return _id; }, _reloj);
        p.revisar();
        // One millisecond short of the 3 seconds. The id is set only now, so the request below
        // shows that the retry reads it afresh.
        _reloj.avanzar(2999ms);
        _id = QStringLiteral("moxel-00c0de");
        _reloj.avanzar(1ms);
        QTRY_COMPARE(int(pedidosA("/correo/popup").size()), 1);

        // At most 20 retries, then nothing until the app comes back.
        _id.clear();
        p.revisar();
        // 20 retries at 3 seconds take exactly these 60 seconds, all without an id.
        _reloj.avanzar(60s);
        _id = QStringLiteral("moxel-00c0de");
        // The id is there now, but the retries are used up, so the count stays at 1.
        _reloj.avanzar(60s);
        QTRY_COMPARE(tarea::enCurso(), 0);
        QCOMPARE(int(pedidosA("/correo/popup").size()), 1);
        _id.clear();
        // Asking again starts a new count of 20.
        p.revisar();
        // 19 x 3 s = 57 s, so the id set next is in time for the last retry only.
        _reloj.avanzar(57s); // the 19th retry
        _id = QStringLiteral("moxel-00c0de");
        _reloj.avanzar(3s); // the 20th
        QTRY_COMPARE(int(pedidosA("/correo/popup").size()), 2);
    }

    void musicaPendiente()
    {
        MusicaService musica(nullptr);
        QList<QUrl> abiertas;
        musica.abridor = [&abiertas](const QUrl &u) {
            abiertas << u;
            return true;
        };
        MusicaPendiente m(&musica, [this] { return _id; });
        // There is a request but no address, so there is nothing to open.
        _guion["/musica/pendiente"] = {200, R"({"hay":true,"url":"","titulo":"x"})"};
        QCoro::waitFor(m.revisar());
        _guion["/musica/pendiente"] = {200, "{\"hay\":true,\"url\":\"file:///bin/sh\",\"q\":\"x\"}"};
        QCoro::waitFor(m.revisar());
        QVERIFY(abiertas.isEmpty());
        _guion["/musica/pendiente"] = {
            200, "{\"hay\":true,\"url\":\"https://music.youtube.com/watch?v=1\",\"q\":\"salsa\"}"};
        // The message shows q, the words asked for, followed by the address.
        QTest::ignoreMessage(QtDebugMsg, "música pendiente: salsa -> https://music.youtube.com/watch?v=1");
        QCoro::waitFor(m.revisar());
        QCOMPARE(abiertas, (QList<QUrl>{QUrl(QStringLiteral("https://music.youtube.com/watch?v=1"))}));
        QVERIFY(!m.revisando());
        _id.clear();
        QCoro::waitFor(m.revisar());
        // Three requests for four calls: the last had no id and sent nothing.
        QCOMPARE(int(pedidosA("/musica/pendiente").size()), 3);
    }

    void musicaService()
    {
        QSettings prefs(_entorno->ruta(QStringLiteral("p.ini")), QSettings::IniFormat);
        prefs.setValue("musica_proveedor", "spotify");
        MusicaService m(&prefs);
        m.init();
        // init() removes this key from the stored settings.
        QVERIFY(!prefs.contains("musica_proveedor"));
        QList<QUrl> abiertas;
        m.abridor = [&abiertas](const QUrl &u) {
            abiertas << u;
            return true;
        };
        for (const char *mala :
             {"", "nada", "javascript:alert(1)", "file:///etc/passwd", "ftp://x.example/", "https://"})
            QVERIFY(!m.abrirUrl(QString::fromLatin1(mala)));
        QVERIFY(m.abrirApp());
        QCOMPARE(abiertas.first().host(), QStringLiteral("music.youtube.com"));
        // The scheme's letter case does not matter; an address as typed, with a bare
        // blank, is not a well-formed one and stays closed.
        QVERIFY(m.abrirUrl(QStringLiteral("HTTP://Example.com/a%20b")));
        QCOMPARE(abiertas.size(), 2);
        // QUrl lowers the case of scheme and host, and path() gives %20 back as a blank, hence "/a
        // b" below.
        QCOMPARE(abiertas.last().scheme(), QStringLiteral("http"));
        QCOMPARE(abiertas.last().host(), QStringLiteral("example.com"));
        QCOMPARE(abiertas.last().path(), QStringLiteral("/a b"));
        QVERIFY(!m.abrirUrl(QStringLiteral("HTTP://Example.com/a b")));
        // The refused address left the list as it was: abrirApp() and the one good address.
        QCOMPARE(abiertas.size(), 2);
    }
};

QTEST_MAIN(TestCorreoPopup)
#include "test_correo_popup.moc"
