/*
 * Exercises the Multimedia view's model against an HTTP server, a clock and a device that are all
 * fakes. `init` gives each test its own settings and server and points moxel_http at that server;
 * the tests then join a song library and a controller to the model. Uploads belong to the library,
 * so one test destroys the view halfway and another destroys the library itself, using answers the
 * server holds back to stop at a known moment. The last test leaves the network aside and checks
 * which signals FilasModel sends when its rows change.
 */
#include "link/moxel_http.h"
#include "music/multimedia_model.h"
#include "music/musica_sd_service.h"
#include "robot/moxel_controller.h"
#include "utils/tarea.h"

#include "archivos_prueba.h"
#include "dispositivo_falso.h"
#include "entorno_prueba.h"
#include "reloj_falso.h"
#include "servidor_falso.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>

namespace {

// One row per character, with a single value in it, so a short word can describe a whole list.
QList<QVariantList> filas(const QString &letras)
{
    QList<QVariantList> r;
    for (const QChar c : letras)
        r.append({QString(c)});
    return r;
}

} // namespace

// The Multimedia view's model: chips, status labels, the drop overlay and folders.
class TestMultimediaModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> _entorno;
    std::unique_ptr<QSettings> _prefs;
    std::unique_ptr<ServidorFalso> _servidor;
    RelojFalso _reloj;
    DispositivoFalso _device;

private Q_SLOTS:
    // Qt Test calls this before each test function and each data row, so what one test stores or
    // uploads does not reach the next.
    void init()
    {
        _entorno = std::make_unique<EntornoPrueba>();
        _prefs = std::make_unique<QSettings>(_entorno->ruta(QStringLiteral("p.ini")), QSettings::IniFormat);
        _servidor = std::make_unique<ServidorFalso>();
        // "rock" comes before "Ábaco" here, so the sorted folders checked later cannot be just the
        // order received. Other requests get a 404.
        _servidor->responder = [](const ServidorFalso::Pedido &p) {
            if (p.ruta.startsWith("/musica/sd/lista"))
                return ServidorFalso::Guion{
                    200, R"({"pistas":[{"c":"rock","n":"Uno","f":"uno.mp3"},{"c":"Ábaco","n":"Dos","f":"dos.mp3"}]})"};
            return ServidorFalso::Guion{404, "{}"};
        };
        // Has to follow the creation of the server, whose address it hands to the HTTP layer, and
        // be repeated because the server is a new one each time.
        moxel_http::configurar({_servidor->base(), {}});
    }

    void etiquetas_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("etiqueta");
        QTest::addColumn<QColor>("color");
        QTest::newRow("subiendo") << "subiendo"
                                  << ""
                                  << "Subiendo…" << QColor("#4FC3F7");
        // White with an alpha of 115 out of 255, about 45% opaque, which leaves waiting songs
        // dimmer than the rest.
        QTest::newRow("cola") << "en_cola"
                              << ""
                              << "En cola" << QColor(255, 255, 255, 115);
        QTest::newRow("procesando") << "procesando"
                                    << ""
                                    << "Convirtiendo…" << QColor("#F5A623");
        QTest::newRow("listo") << "listo"
                               << ""
                               << "Esperando a Moxel" << QColor("#F5A623");
        QTest::newRow("en moxel") << "en_moxel"
                                  << ""
                                  << "En Moxel" << QColor("#3DB87A");
        QTest::newRow("error") << "error"
                               << "sin conexion con el servidor"
                               << "Error: sin conexion con el servidor" << QColor("#EF5350");
        // Without a message the label is the bare word, with no colon left hanging after it.
        QTest::newRow("error mudo") << "error"
                                    << ""
                                    << "Error" << QColor("#EF5350");
        // A state the model does not know is shown as an error, in text and in colour, so a new
        // state needs its own case in both functions.
        QTest::newRow("raro") << "otro"
                              << ""
                              << "Error" << QColor("#EF5350");
    }

    void etiquetas()
    {
        QFETCH(QString, estado);
        QFETCH(QString, mensaje);
        QTEST(MultimediaModel::etiqueta({"x", {}, "n", estado, mensaje}), "etiqueta");
        QTEST(MultimediaModel::color(estado), "color");
    }

    void vistaConRobot()
    {
        MusicaSdService biblioteca(_prefs.get(), _reloj);
        MultimediaModel m;
        QAbstractItemModelTester t1(m.pistas(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester t2(m.carpetas(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        // No robot id has been stored yet, so this controller leaves the view without a robot.
        MoxelController sinId(&_device, _prefs.get(), _reloj);
        m.setBiblioteca(&biblioteca);
        m.setController(&sinId);
        QVERIFY(m.sinRobot());

        // The id is written before the second controller is built, and that is the difference that
        // makes `sinRobot` false.
        _prefs->setValue("robotDeviceId", "moxel-00c0de");
        MoxelController c(&_device, _prefs.get(), _reloj);
        MultimediaModel v;
        v.setBiblioteca(&biblioteca);
        v.setController(&c);
        QVERIFY(!v.sinRobot());
        // The list comes over HTTP, so the rows appear some turns of the event loop later.
        QTRY_COMPARE(v.pistas()->rowCount(), 2);
        // Folders sorted the Spanish way, accents and case aside.
        QCOMPARE(v.carpetas()->valor(0, Qt::UserRole + 1).toString(), QStringLiteral("Ábaco"));
        // By character code "Á" (U+00C1) would come after "r" (U+0072), so this order proves that
        // the comparison follows the language.
        QCOMPARE(v.carpetas()->valor(1, Qt::UserRole + 1).toString(), QStringLiteral("rock"));
        QCOMPARE(v.textoSoltar(), QStringLiteral("Suelta para subir a Moxel"));
        v.seleccionar(QStringLiteral("rock"));
        // Choosing a folder filters the songs: of the two, just "Uno" is in "rock".
        QCOMPARE(v.pistas()->rowCount(), 1);
        QCOMPARE(v.textoSoltar(), QStringLiteral("Suelta para subir a rock"));

        // The return value is the message for the user, and empty means success. A name with a
        // slash is refused.
        QVERIFY(!v.nuevaCarpeta(QStringLiteral("a/b")).isEmpty());
        // The blanks around the name are removed, and the new folder becomes the selected one,
        // still without songs.
        QCOMPARE(v.nuevaCarpeta(QStringLiteral(" Jazz ")), QString());
        QCOMPARE(v.carpeta(), QStringLiteral("Jazz"));
        QVERIFY(v.vacia());
        // Deletes the selected folder. The selection returns to the whole library, and the two
        // folders that have songs are left.
        v.borrarCarpeta();
        QCOMPARE(v.carpeta(), QString());
        QCOMPARE(v.carpetas()->rowCount(), 2);

        // Only local files are taken from a drop.
        v.arrastre(true);
        QVERIFY(v.arrastrando());
        // The drop ends the overlay even when none of the addresses is accepted.
        v.soltar({QUrl(QStringLiteral("https://example.com/a.mp3")), QUrl(QStringLiteral("ftp://x/b.mp3"))});
        QVERIFY(!v.arrastrando());
        // Once all the work started so far is over, an upload the drop began would have
        // left its row.
        QTRY_COMPARE(tarea::enCurso(), 0);
        QCOMPARE(v.pistas()->rowCount(), 2);
    }

    // A drop keeps going up while the user is in another section: the library is the
    // app's, the view only shows it. Coming back shows the song going up and the queue.
    void subidasSobrevivenALaVista()
    {
        // The order matters: the checks at the end match position, server id and name.
        QStringList nombres{"uno", "dos", "tres"};
        QList<QUrl> urls;
        for (const QString &n : nombres) {
            QFile f(_entorno->ruta(n + ".wav"));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(archivos_prueba::wav(100));
            urls.append(QUrl::fromLocalFile(f.fileName()));
        }
        int subidas = 0;
        _servidor->responder = [&subidas](const ServidorFalso::Pedido &p) {
            if (p.ruta.startsWith("/musica/sd/subir")) {
                // The id is numbered as the request arrives, j1 for the first song, but the answer
                // waits until the test releases it.
                ServidorFalso::Guion g{200, QStringLiteral(R"({"id":"j%1"})").arg(++subidas).toUtf8()};
                g.retener = true;
                return g;
            }
            if (p.ruta.startsWith("/musica/sd/lista"))
                return ServidorFalso::Guion{200, R"({"pistas":[]})"};
            return ServidorFalso::Guion{404, "{}"};
        };
        _prefs->setValue("robotDeviceId", "moxel-00c0de");
        MoxelController c(&_device, _prefs.get(), _reloj);
        MusicaSdService biblioteca(_prefs.get(), _reloj);

        auto vista = std::make_unique<MultimediaModel>();
        vista->setBiblioteca(&biblioteca);
        vista->setController(&c);
        vista->soltar(urls);
        // Three files were dropped and a single request is pending: songs go up one at a time.
        QTRY_COMPARE(_servidor->retenidos(), 1);
        vista.reset(); // the user goes to another section with the first song in flight
        // Answering the first upload lets the library start the second with no view alive, which
        // the next line waits for.
        _servidor->soltar(0);
        QTRY_COMPARE(_servidor->retenidos(), 1);

        MultimediaModel vuelta;
        vuelta.setBiblioteca(&biblioteca);
        vuelta.setController(&c);
        QCOMPARE(vuelta.pistas()->rowCount(), 2);
        // The waiting song is listed above the one in progress. A view created later reads both
        // states from the library.
        QCOMPARE(vuelta.pistas()->valor(0, MultimediaModel::Etiqueta).toString(), QStringLiteral("En cola"));
        QCOMPARE(vuelta.pistas()->valor(1, MultimediaModel::Etiqueta).toString(), QStringLiteral("Subiendo…"));
        QVERIFY(vuelta.subiendo());
        // The third song. The one going up is not counted as waiting.
        QCOMPARE(vuelta.enEspera(), 1);
        QTRY_COMPARE(vuelta.progreso(), 1.0); // the second song's bytes are all sent; its answer is held

        _servidor->soltar(0);
        QTRY_COMPARE(_servidor->retenidos(), 1);
        _servidor->soltar(0);
        QTRY_VERIFY(!vuelta.subiendo());
        // One request per song: changing views neither repeated an upload nor lost one.
        QCOMPARE(subidas, 3);
        QCOMPARE(vuelta.enEspera(), 0);
        QCOMPARE(vuelta.pistas()->rowCount(), 3);
        for (int i = 0; i < 3; ++i) {
            // Since the ids follow the order of the requests, j1 beside "uno" shows that the songs
            // went up in the order they were dropped.
            QCOMPARE(vuelta.pistas()->valor(i, MultimediaModel::Id).toString(), QStringLiteral("j%1").arg(i + 1));
            QCOMPARE(vuelta.pistas()->valor(i, MultimediaModel::Nombre).toString(), nombres[i]);
        }
    }

    // Quitting asks nothing; the log keeps what was still to go up.
    void salirConSubidasPendientes()
    {
        for (const char *n : {"a.wav", "b.wav", "c.wav"}) {
            QFile f(_entorno->ruta(n));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(archivos_prueba::wav(10));
        }
        _servidor->responder = [](const ServidorFalso::Pedido &p) {
            ServidorFalso::Guion g{p.ruta.startsWith("/musica/sd/subir") ? 200 : 404, R"({"id":"j1"})"};
            // Just the uploads are held; other requests are answered with 404 at once.
            g.retener = p.ruta.startsWith("/musica/sd/subir");
            return g;
        };
        auto biblioteca = std::make_unique<MusicaSdService>(_prefs.get(), _reloj);
        biblioteca->iniciar("moxel-00c0de");
        // The task is kept in a variable because it has to be awaited after the library that
        // started it has been destroyed.
        auto drop =
            biblioteca->agregar({_entorno->ruta("a.wav"), _entorno->ruta("b.wav"), _entorno->ruta("c.wav")}, {});
        QTRY_COMPARE(_servidor->retenidos(), 1);
        // Two songs wait and one is in flight. The message expected below counts the three, as the
        // one in flight was not confirmed either.
        QCOMPARE(biblioteca->enEspera(), 2);
        // Must be declared before the library is destroyed, since the destructor writes the
        // message. Qt Test fails the test if it does not appear.
        QTest::ignoreMessage(QtInfoMsg, "música sd: al salir quedaron sin subir 3: a, b, c");
        biblioteca.reset();
        // The answer that comes after finds nothing to touch.
        _servidor->soltar(0);
        // The coroutine resumes with its library gone and still has to reach its end; if it did
        // not, this wait would not return. The task is moved because it cannot be copied.
        QCoro::waitFor(std::move(drop));
        const int subidas = int(std::count_if(_servidor->pedidos.cbegin(), _servidor->pedidos.cend(),
                                              [](const auto &p) { return p.ruta.startsWith("/musica/sd/subir"); }));
        QCOMPARE(subidas, 1); // "b" and "c" never went
    }

    // Rows that come and go are announced as such, not as a reset that would rebuild
    // every delegate and take the list back to its top.
    void filasSinReinicio_data()
    {
        QTest::addColumn<QString>("antes");
        QTest::addColumn<QString>("despues");
        QTest::addColumn<int>("quitadas");
        QTest::addColumn<int>("agregadas");
        QTest::newRow("one at the end") << "abc"
                                        << "abcd" << 0 << 1;
        // "ab" and "d" stay, so the single change is the removal of "c".
        QTest::newRow("one in the middle") << "abcd"
                                           << "abd" << 1 << 0;
        QTest::newRow("first") << "abc"
                               << "xabc" << 0 << 1;
        // "a" and "e" match at the ends, and three rows between them give way to three others.
        // Equal sizes need no row to be added or removed.
        QTest::newRow("replaced block") << "abcde"
                                        << "axyze" << 0 << 0; // same size: changed rows only
        // Between "a" and "d", two rows are replaced by four. The numbers count signals and not
        // rows: one removal of two and one insertion of four.
        QTest::newRow("block for a longer one") << "abcd"
                                                << "axyzwd" << 1 << 1;
        // Three rows leave in a single block, hence one signal.
        QTest::newRow("all") << "abc"
                             << "" << 1 << 0;
        QTest::newRow("from nothing") << ""
                                      << "ab" << 0 << 1;
        // Equal rows match from the start and from the end alike. A row must not be counted on
        // both sides, or the one that was added would be missed.
        QTest::newRow("repeated letters") << "aaa"
                                          << "aaaa" << 0 << 1;
    }

    void filasSinReinicio()
    {
        QFETCH(QString, antes);
        QFETCH(QString, despues);
        FilasModel m({"x"});
        QAbstractItemModelTester t(&m, QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The first fill happens before the spies exist, so the signals counted belong to the
        // change from one list to the other.
        m.poner(filas(antes));
        QSignalSpy reinicios(&m, &QAbstractItemModel::modelReset);
        QSignalSpy quitadas(&m, &QAbstractItemModel::rowsRemoved);
        QSignalSpy agregadas(&m, &QAbstractItemModel::rowsInserted);
        m.poner(filas(despues));
        QCOMPARE(reinicios.size(), 0);
        QTEST(int(quitadas.size()), "quitadas");
        QTEST(int(agregadas.size()), "agregadas");
        QCOMPARE(m.cuantos(), int(despues.size()));
        // Roles are numbered from Qt::UserRole + 1 in the order of the names given, so this one is
        // "x". The signals could be right with wrong contents, hence the check row by row.
        for (int i = 0; i < despues.size(); ++i)
            QCOMPARE(m.valor(i, Qt::UserRole + 1).toString(), QString(despues[i]));
    }
};

QTEST_GUILESS_MAIN(TestMultimediaModel)
#include "test_multimedia_model.moc"
