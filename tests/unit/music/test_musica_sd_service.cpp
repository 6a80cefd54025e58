/*
 * Runs MusicaSdService against a scripted local server, so uploads, status polls, card listings
 * and deletions travel as real HTTP requests without a robot. Before each test function or data
 * row, init() builds a fresh settings file, server and table of answers, then points the HTTP
 * layer at that server. A test that needs earlier songs saves an index before calling iniciar(),
 * which loads it for the given robot. Answers arrive through the event loop, so checks on them
 * wait with QTRY or QCoro::waitFor, and time-driven polling moves only when the fake clock is
 * advanced.
 */
#include "link/moxel_http.h"
#include "music/musica_sd_service.h"
#include "utils/tarea.h"

#include "archivos_prueba.h"
#include "entorno_prueba.h"
#include "reloj_falso.h"
#include "servidor_falso.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

using namespace std::chrono_literals;

namespace {

// Creates the missing parent folders first, so a path such as Rock/sub/b.WAV needs no setup. A
// failed QVERIFY here marks the test as failed but returns only from this helper, so the calling
// test carries on. The file is closed, and its content flushed, when f goes out of scope.
void escribir(const QString &ruta, const QByteArray &contenido)
{
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenido);
}

} // namespace

// The PC's view of the robot's music card against a fake service, on a fake clock.
class TestMusicaSdService : public QObject
{
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> _entorno;
    std::unique_ptr<QSettings> _prefs;
    std::unique_ptr<ServidorFalso> _servidor;
    // Answers keyed by path without the query. The responder looks here on every request, so a
    // test can change what the server says while a service is already running.
    QMap<QByteArray, ServidorFalso::Guion> _guion;
    // Not rebuilt by init(), so its time carries over from one test to the next; tests should move
    // it by intervals and not count on a starting value.
    RelojFalso _reloj;

    // Keeps arrival order, which lets tests match the first upload to the first file. The query is
    // cut before comparing, so the same route with different parameters still counts as one route.
    QList<ServidorFalso::Pedido> pedidosA(const QByteArray &ruta) const
    {
        QList<ServidorFalso::Pedido> r;
        for (const auto &p : _servidor->pedidos)
            if (p.ruta.split('?').first() == ruta)
                r << p;
        return r;
    }
    // Reads the parameters after the first '?'. Without one, indexOf gives -1 and the whole path
    // is parsed as if it were a query, so use it on requests that carry parameters.
    static QUrlQuery consulta(const ServidorFalso::Pedido &p)
    {
        return QUrlQuery(QString::fromLatin1(p.ruta.mid(p.ruta.indexOf('?') + 1)));
    }
    // Writes under the key the service reads for that robot, so it has to run before iniciar() to
    // be seen. This JSON is indented while the service writes compact JSON; the two must not be
    // compared as text.
    void guardarIndice(const QString &device, const QList<PistaSd> &pistas)
    {
        QJsonArray a;
        for (const PistaSd &p : pistas)
            a.append(p.toJson());
        _prefs->setValue("musicaSdIndice-" + device, QString::fromUtf8(QJsonDocument(a).toJson()));
    }

private Q_SLOTS:
    void init()
    {
        _entorno = std::make_unique<EntornoPrueba>();
        _prefs = std::make_unique<QSettings>(_entorno->ruta(QStringLiteral("p.ini")), QSettings::IniFormat);
        _servidor = std::make_unique<ServidorFalso>();
        _guion.clear();
        // By default the card is empty and no job is running. Routes without an entry, such as
        // uploads, get a 404 until a test scripts them.
        _guion["/musica/sd/lista"] = {200, R"({"pistas":[]})"};
        _guion["/musica/sd/estado"] = {200, R"({"trabajos":[]})"};
        _servidor->responder = [this](const ServidorFalso::Pedido &p) {
            return _guion.value(p.ruta.split('?').first(), ServidorFalso::Guion{404, "{}"});
        };
        // Has to follow the server's creation, because base() is the address of the server made
        // for this test.
        moxel_http::configurar({_servidor->base(), {}});
    }

    void otroRobotCargaSuIndice()
    {
        guardarIndice("moxel-00000a", {{"j1", "Rock", "Uno", "en_cola", {}}});
        guardarIndice("moxel-00000b", {{"k1", "", "Dos", "en_moxel", {}}});
        // A failing card listing leaves the saved index as the only source of songs; the default
        // empty list could remove rows and hide what was loaded.
        _guion["/musica/sd/lista"] = {500, "{}"};
        MusicaSdService s(_prefs.get(), _reloj);
        s.iniciar("moxel-00000a");
        QCOMPARE(s.pistas().size(), 1);
        QCOMPARE(s.pistas()[0].id, QStringLiteral("j1"));
        // Starting the same object for another robot replaces the songs in memory: k1 takes the
        // place of j1 and is not added after it.
        s.iniciar("moxel-00000b");
        QCOMPARE(s.pistas().size(), 1);
        QCOMPARE(s.pistas()[0].id, QStringLiteral("k1"));
        s.nuevaCarpeta("Jazz");
        // A's index is untouched by B's changes.
        QVERIFY(_prefs->value("musicaSdIndice-moxel-00000a").toString().contains("j1"));
        QVERIFY(!_prefs->value("musicaSdIndice-moxel-00000a").toString().contains("k1"));
        QCOMPARE(_prefs->value("musicaSdCarpetas-moxel-00000b").toStringList(), QStringList{"Jazz"});
        QVERIFY(_prefs->value("musicaSdCarpetas-moxel-00000a").toStringList().isEmpty());
    }

    void sondeo()
    {
        // One row for each way a saved state can be treated at start: j1 has no job left, j2 is
        // still being worked on, local-1 was interrupted, and j3 had already failed and must stay
        // so.
        guardarIndice("moxel-00c0de",
                      {{"j1", "Rock", "Uno", "en_cola", {}},
                       {"j2", "Rock", "Dos", "en_cola", {}},
                       {"local-1", "Rock", "Tres", "subiendo", {}},
                       {"j3", "", "Cuatro", "error", "mal"}});
        _guion["/musica/sd/estado"] = {200, R"({"trabajos":[{"id":"j2","estado":"procesando"}]})"};
        // Uno is listed on the card as well, because a row in en_moxel that the card does not list
        // is dropped, as tarjeta() shows, and the indexes used below would shift.
        _guion["/musica/sd/lista"] = {200, R"({"pistas":[{"c":"Rock","n":"Uno","f":"uno.mp3"}]})"};
        MusicaSdService s(_prefs.get(), _reloj);
        s.iniciar("moxel-00c0de");
        QTRY_COMPARE(s.pistas()[0].estado, QStringLiteral("en_moxel")); // no job: it reached the card
        QCOMPARE(s.pistas()[1].estado, QStringLiteral("procesando"));
        // Read back "going up" with nothing going up: cut off by a quit or a crash. It says
        // so instead of staying "Subiendo…" for ever, and the index is corrected.
        QCOMPARE(s.pistas()[2].estado, QStringLiteral("error"));
        QCOMPARE(s.pistas()[2].mensaje, QStringLiteral("La subida se cortó; vuelve a agregar la canción."));
        QVERIFY(!_prefs->value("musicaSdIndice-moxel-00c0de").toString().contains("subiendo"));
        QCOMPARE(s.pistas()[3].estado, QStringLiteral("error"));

        // A list that is missing or not a list is unreadable, not "every job finished".
        // Once all the work started so far is over, the poll's answer has been read.
        QTRY_COMPARE(tarea::enCurso(), 0);
        // Counted once the service is idle, so that each advance of the clock below can be held to
        // exactly one more request.
        qsizetype sondeos = pedidosA("/musica/sd/estado").size();
        for (const char *malo : {R"({"trabajos":5})", "{}", "nope"}) {
            _guion["/musica/sd/estado"] = {200, malo};
            // Four seconds is enough for the next poll to fall due. Waiting for idle afterwards
            // matters: j2 was already "procesando", so checking it sooner would pass before the
            // bad answer had been read.
            _reloj.avanzar(4s);
            QTRY_COMPARE(tarea::enCurso(), 0);
            QCOMPARE(pedidosA("/musica/sd/estado").size(), ++sondeos);
            QCOMPARE(s.pistas()[1].estado, QStringLiteral("procesando"));
        }
        _guion["/musica/sd/estado"] = {200,
                                       R"({"trabajos":[{"id":"j2","estado":"error","msg":"no se pudo convertir"}]})"};
        _reloj.avanzar(4s);
        QTRY_COMPARE(s.pistas()[1].mensaje, QStringLiteral("no se pudo convertir"));

        // Nothing pending: no request at all.
        const qsizetype hechos = pedidosA("/musica/sd/estado").size();
        // By now the rows are en_moxel or error and none waits on a job. Ten times the interval
        // used above would expose a poll that kept running.
        _reloj.avanzar(40s);
        QTRY_COMPARE(tarea::enCurso(), 0);
        QCOMPARE(pedidosA("/musica/sd/estado").size(), hechos);
        s.dispose();
    }

    void tarjeta()
    {
        guardarIndice("moxel-00c0de", {{"j1", "Rock", "Uno", "en_moxel", {}}, {"j2", "Rock", "Dos", "listo", {}}});
        // Folder and name differ from the index only in case, so "rock/dos" must be matched to j2
        // and not become a third row. The entry without a folder is still a song, and the bare 7
        // is skipped without spoiling the rest of the list.
        _guion["/musica/sd/lista"] = {
            200, R"({"pistas":[{"c":"rock","n":"dos","f":"dos.mp3"},{"n":"Suelta","f":"suelta.mp3"},7]})"};
        MusicaSdService s(_prefs.get(), _reloj);
        s.iniciar("moxel-00c0de");
        // value(1) returns an empty track when the row is absent, where [1] would be out of range
        // if the list shrank while waiting. The id is built from the folder, a slash and the file
        // name, so a song outside folders gets "sd-/suelta.mp3".
        QTRY_COMPARE(s.pistas().value(1).id, QStringLiteral("sd-/suelta.mp3"));
        QCOMPARE(s.pistas().size(), 2);
        QCOMPARE(s.pistas()[0].id, QStringLiteral("j2")); // listo stays; en_moxel gone from the card left
        QCOMPARE(s.pistas()[1].id, QStringLiteral("sd-/suelta.mp3"));
        QCOMPARE(s.pistas()[1].estado, QStringLiteral("en_moxel"));
        QCOMPARE(s.carpetas(), (QSet<QString>{"Rock"}));

        // A second service on the same settings starts from the index the first one saved, so its
        // two rows also show that the merged list was stored.
        MusicaSdService otra(_prefs.get(), _reloj);
        _guion["/musica/sd/lista"] = {200, R"({"pistas":"x"})"};
        otra.iniciar("moxel-00c0de");
        QTRY_COMPARE(tarea::enCurso(), 0); // the card's contents read and applied
        // One listing from each service; this proves that the malformed answer was really
        // requested before checking that it removed nothing.
        QCOMPARE(pedidosA("/musica/sd/lista").size(), 2);
        QCOMPARE(otra.pistas().size(), 2); // unreadable card: nothing removed
    }

    void subirCarpeta()
    {
        const QString rock = _entorno->ruta("musica/Rock");
        escribir(rock + "/a.wav", archivos_prueba::wav(4000));
        escribir(rock + "/sub/b.WAV", archivos_prueba::wav(100));
        escribir(rock + "/portada.jpg", "jpg");
        escribir(_entorno->ruta("suelta.wav"), archivos_prueba::wav(10));
        // Following this link would find a.wav and b.WAV again without end; the count of three
        // uploads below shows that each file is sent once.
        QFile::link(rock, rock + "/sub/vuelta"); // a loop back to the top
        int n = 0;
        // Replaces the default responder so that each upload gets its own id, j1, j2 and j3, as a
        // fixed answer in _guion would give all the songs the same one. Other routes still go
        // through _guion.
        _servidor->responder = [this, &n](const ServidorFalso::Pedido &p) {
            if (p.ruta.startsWith("/musica/sd/subir"))
                return ServidorFalso::Guion{200, QStringLiteral(R"({"id":"j%1"})").arg(++n).toUtf8()};
            return _guion.value(p.ruta.split('?').first(), ServidorFalso::Guion{404, "{}"});
        };
        MusicaSdService s(_prefs.get(), _reloj);
        s.iniciar("moxel-00c0de");
        QVERIFY(s.nuevaCarpeta("Rock"));
        QSignalSpy progreso(&s, &MusicaSdService::progresoChanged);
        // Songs from a dropped folder take that folder's name, and "Pop" applies only to the loose
        // file. waitFor keeps the event loop running until all the uploads have ended.
        QCoro::waitFor(s.agregar({rock, _entorno->ruta("suelta.wav")}, "Pop"));
        const auto subidas = pedidosA("/musica/sd/subir");
        // Five files were written or linked into the drop: the two WAV files in Rock and the loose
        // one are sent, while the picture and the link are not. The upper-case extension of b.WAV
        // is accepted, and the extension is left out of the name sent.
        QCOMPARE(subidas.size(), 3);
        QCOMPARE(subidas[0].cuerpo, archivos_prueba::wav(4000));
        QCOMPARE(subidas[0].cabeceras.value("content-type"), QByteArray("application/octet-stream"));
        QCOMPARE(consulta(subidas[0]).queryItemValue("carpeta"), QStringLiteral("Rock"));
        QCOMPARE(consulta(subidas[1]).queryItemValue("nombre"), QStringLiteral("b"));
        QCOMPARE(consulta(subidas[2]).queryItemValue("carpeta"), QStringLiteral("Pop"));
        QCOMPARE(consulta(subidas[2]).queryItemValue("device"), QStringLiteral("moxel-00c0de"));
        QCOMPARE(s.pistas().size(), 3);
        QCOMPARE(s.pistas()[0].id, QStringLiteral("j1"));
        QCOMPARE(s.pistas()[0].estado, QStringLiteral("en_cola"));
        QVERIFY(progreso.size() > 0);
        QVERIFY(!s.carpetasCreadas().contains("Rock")); // it now holds a song
    }

    void rechazosYErrores()
    {
        // The name ends in .mp3 but the content is plain text, so the refusal has to come from
        // reading the file and not from its extension.
        escribir(_entorno->ruta("texto.mp3"), "no soy una canción");
        escribir(_entorno->ruta("vacio.mp3"), "");
        escribir(_entorno->ruta("bien.wav"), archivos_prueba::wav(10));
        MusicaSdService s(_prefs.get(), _reloj);
        s.iniciar("moxel-00c0de");
        QCoro::waitFor(
            s.agregar({_entorno->ruta("texto.mp3"), _entorno->ruta("vacio.mp3"), _entorno->ruta("nada.mp3")}, {}));
        QVERIFY(pedidosA("/musica/sd/subir").isEmpty());
        QCOMPARE(s.pistas()[0].mensaje, QStringLiteral("No es un archivo de audio."));
        QCOMPARE(s.pistas()[1].mensaje, QStringLiteral("El archivo está vacío."));
        // A file gone before its turn is an error row too, and sends nothing.
        QCOMPARE(s.pistas()[2].mensaje, QStringLiteral("No se pudo leer el archivo."));

        // The server's own text becomes the row's message once the surrounding spaces and line
        // break are trimmed.
        _guion["/musica/sd/subir"] = {413, "  El archivo pesa más de 512 MB.\n"};
        QCoro::waitFor(s.agregar({_entorno->ruta("bien.wav")}, {}));
        QCOMPARE(s.pistas().last().mensaje, QStringLiteral("El archivo pesa más de 512 MB."));
        // Here trimming leaves nothing, so the message falls back to the status code instead of
        // showing a blank error.
        _guion["/musica/sd/subir"] = {500, " "};
        QCoro::waitFor(s.agregar({_entorno->ruta("bien.wav")}, {}));
        // Failed rows stay in the list and each new attempt is appended, so last() is the row of
        // the upload just made.
        QCOMPARE(s.pistas().last().mensaje, QStringLiteral("HTTP 500"));
        QCOMPARE(s.pistas().last().estado, QStringLiteral("error"));
        // A 200 that names no job is no lost connection: the row says what came back.
        _guion["/musica/sd/subir"] = {200, R"({"estado":"en_cola"})"};
        QCoro::waitFor(s.agregar({_entorno->ruta("bien.wav")}, {}));
        QCOMPARE(s.pistas().last().estado, QStringLiteral("error"));
        QCOMPARE(s.pistas().last().mensaje,
                 QStringLiteral("El servidor recibió el archivo pero no devolvió su número de envío."));
        // Unlike the previous answer, which was valid JSON without an id, this body cannot be
        // parsed at all, and the row has to tell the two cases apart.
        _guion["/musica/sd/subir"] = {200, "listo", false, false, {}, "text/plain"};
        QCoro::waitFor(s.agregar({_entorno->ruta("bien.wav")}, {}));
        QCOMPARE(s.pistas().last().mensaje,
                 QStringLiteral("El servidor recibió el archivo pero su respuesta no se pudo leer."));
    }

    void diezMilArchivosSinTrabarLaVentana()
    {
        const QString dir = _entorno->ruta("muchos");
        QDir().mkpath(dir);
        for (int i = 0; i < 10000; ++i) {
            // Names are padded to five digits so that alphabetical order is also numeric order,
            // which the row positions checked below rely on. Opening for writing is enough to
            // create an empty file, which the service refuses without sending.
            QFile vacio(dir + QStringLiteral("/%1.mp3").arg(i, 5, 10, QLatin1Char('0')));
            QVERIFY(vacio.open(QIODevice::WriteOnly));
        }
        // Sorts just after 05000.mp3, since '.' comes before 'b'. Files 00000 to 05000 fill rows 0
        // to 5000, so this one is row 5001, with refusals on both sides of it.
        escribir(dir + "/05000b.wav", archivos_prueba::wav(10));
        _guion["/musica/sd/subir"] = {200, R"({"id":"j1"})"};
        MusicaSdService s(_prefs.get(), _reloj);
        s.iniciar("moxel-00c0de");
        // The start's read of the card is over: its answer is not among the changes counted.
        QTRY_COMPARE(tarea::enCurso(), 0);
        QSignalSpy cambios(&s, &MusicaSdService::bibliotecaCambiada);
        auto drop = s.agregar({dir}, {});
        // The caller got its turn back before anything was walked or read.
        QVERIFY(s.pistas().isEmpty());
        QCoro::waitFor(std::move(drop));
        QCOMPARE(s.pistas().size(), 10001);
        QCOMPARE(s.pistas()[5001].id, QStringLiteral("j1"));
        QCOMPARE(s.pistas()[9000].mensaje, QStringLiteral("El archivo está vacío."));
        QCOMPARE(pedidosA("/musica/sd/subir").size(), 1);
        // The refusals arrive in two batches around the song, not one repaint each.
        QVERIFY2(cambios.size() <= 4, qPrintable(QString::number(cambios.size())));
        // The saved index must be complete too: grouping the change signals may not leave rows
        // unsaved.
        QCOMPARE(
            QJsonDocument::fromJson(_prefs->value("musicaSdIndice-moxel-00c0de").toString().toUtf8()).array().size(),
            10001);
    }

    void borrarSubiendoCancela()
    {
        escribir(_entorno->ruta("larga.wav"), archivos_prueba::wav(1000));
        _guion["/musica/sd/subir"] = {200, "", true}; // never answers
        MusicaSdService s(_prefs.get(), _reloj);
        s.iniciar("moxel-00c0de");
        auto subida = s.agregar({_entorno->ruta("larga.wav")}, "Rock");
        QTRY_COMPARE(s.pistas().size(), 1);
        QCOMPARE(s.pistas()[0].estado, QStringLiteral("subiendo"));
        // Waits until the request has reached the server, so that the deletion meets an upload in
        // flight and not one still being prepared.
        QTRY_COMPARE(pedidosA("/musica/sd/subir").size(), 1);
        s.borrar(s.pistas()[0]);
        // The server never replies, so this returns only because borrar() cancelled the upload;
        // without the cancellation the test would hang here.
        QCoro::waitFor(std::move(subida));
        QVERIFY(s.pistas().isEmpty()); // not revived by the cancelled answer
        QVERIFY(pedidosA("/musica/sd/borrar").isEmpty());

        guardarIndice("moxel-00c0de", {});
        // A song already on the robot does need a request to the server, and it is identified
        // there by its name. The route has no scripted answer, so only what was sent is checked.
        s.borrar({"j7", "Rock", "Siete", "en_moxel", {}});
        QTRY_COMPARE(pedidosA("/musica/sd/borrar").size(), 1);
        QCOMPARE(consulta(pedidosA("/musica/sd/borrar")[0]).queryItemValue("nombre"), QStringLiteral("Siete"));
    }

    void indiceEscritoComoQtJson()
    {
        MusicaSdService s(_prefs.get(), _reloj);
        s.iniciar("moxel-00c0de");
        // Gathers what a JSON writer must escape or carry through intact: backslash, line break,
        // tab, quotes, an accented letter, an emoji that takes two UTF-16 units, and a control
        // character with no short escape.
        const QString raro = QStringLiteral("a\\b\n\t\"c\" ñ 😀 ") + QChar(1);
        const QJsonArray tarjeta{QJsonObject{{"c", "Rock/" + raro}, {"n", raro}, {"f", "x.mp3"}}};
        QVERIFY(s.aplicarLista(QJsonDocument(QJsonObject{{"pistas", tarjeta}}).toJson()));
        QJsonArray esperado;
        for (const PistaSd &p : s.pistas())
            esperado.append(p.toJson());
        // Compares the exact text, not the parsed value, so a difference in key order, spacing or
        // escaping also fails.
        QCOMPARE(_prefs->value("musicaSdIndice-moxel-00c0de").toString(),
                 QString::fromUtf8(QJsonDocument(esperado).toJson(QJsonDocument::Compact)));
    }

    void carpetas_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("valida");
        QTest::newRow("normal") << "Rock en español" << true;
        QTest::newRow("barra") << "a/b" << false;
        QTest::newRow("invertida") << "a\\b" << false;
        QTest::newRow("control") << "a\tb" << false;
        // With the row below it this fixes the limit: 64 characters are accepted and 65 are not.
        QTest::newRow("larga") << QString(65, 'x') << false;
        QTest::newRow("64") << QString(64, 'x') << true;
        // Only spaces counts as no name at all, and ".." is refused because in a path it means the
        // parent folder.
        QTest::newRow("blanca") << "   " << false;
        QTest::newRow("puntos") << ".." << false;
    }

    void carpetas()
    {
        QFETCH(QString, nombre);
        QFETCH(bool, valida);
        MusicaSdService s(_prefs.get(), _reloj);
        s.iniciar("moxel-00c0de");
        QCOMPARE(s.nuevaCarpeta(nombre), valida);
        QCOMPARE(s.carpetasCreadas().size(), valida ? 1 : 0);
        // Kept for the next start while empty.
        MusicaSdService otra(_prefs.get(), _reloj);
        // The new service has only the settings to go on, so a count of 1 means the folder was
        // saved, and 0 that a refused name left no trace.
        otra.iniciar("moxel-00c0de");
        QCOMPARE(otra.carpetasCreadas().size(), valida ? 1 : 0);
    }
};

QTEST_GUILESS_MAIN(TestMusicaSdService)
#include "test_musica_sd_service.moc"
