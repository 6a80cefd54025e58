/*
 * Calls CanalLinux::invocar by method name and checks both the answer and the side effects:
 * commands caught by the fake runner, requests to the file chooser, and files written under a
 * temporary tree. Before each test init builds that tree with its own bin and proc folders and a
 * new channel wired to it, and cleanup takes both down again. Tests change the runner's answer or
 * the icon path after init, which works because the channel consults them when a method is called.
 * A method that is known but fails gives a negative value, whereas an unknown name gives no value
 * at all.
 */
#include "canal_linux.h"
#include "icono_carpeta.h"

#include "entorno_prueba.h"
#include "runner_falso.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;

namespace {

// Creates the parent folders first, so a test can name a deep path directly. A failed QVERIFY in a
// helper marks the test as failed but returns from the helper alone, so the caller keeps running.
void escribir(const QString &ruta, const QByteArray &contenido = "x")
{
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenido);
}

// What audioEstado answers when no sound server can be reached: the four keys are still present,
// so a reader of the map needs no special case.
QVariantMap estadoVacio()
{
    return {{u"sonando"_s, false}, {u"reunion"_s, false}, {u"clase"_s, u"nada"_s}, {u"app"_s, u""_s}};
}

} // namespace

// The channel's contract on a desktop that offers nothing: no session or system bus, no
// sound server, no file manager. Every method still answers, with its negative result,
// and arguments of the wrong type read as the defaults.
class TestCanalLinux : public QObject
{
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> _entorno;
    // Collects the commands in llamadas and answers them through responder. It is a member that
    // lives across tests, which is why init resets its calls, its hold flag and its answer.
    RunnerFalso _runner;
    // The `multiple` flag of each request to the file chooser, in the order they came.
    QList<bool> _pedidosDialogo;
    // Read by the channel's icon callback at the time of the call, so a test can still change it
    // after init.
    QString _icono;
    // Holds a pointer to _runner and callbacks that use this object. Being declared last, it would
    // also be destroyed before them.
    std::unique_ptr<CanalLinux> _canal;

    QString ruta(const QString &r) const { return _entorno->ruta(r); }

    // Keeps the optional, because the tests must tell an unknown method (no value) from a known
    // one that answers false.
    std::optional<QVariant> invocar(const QString &metodo, const QVariantMap &args = {})
    {
        return QCoro::waitFor(_canal->invocar(metodo, args));
    }

private Q_SLOTS:
    void init()
    {
        _entorno = std::make_unique<EntornoPrueba>();
        _runner.llamadas.clear();
        _runner.retener = false;
        // Exit code 0, which the channel takes as success. Tests that need a failure replace this
        // answer.
        _runner.responder = [](const RunnerFalso::Llamada &) { return ResultadoProceso{true, false, 0, {}, {}}; };
        _pedidosDialogo.clear();
        _icono = ruta(u"icono.png"_s);
        // The channel must find a gio in its search folder before it can ask for a run. The
        // script's content does not matter, since the fake runner takes the command.
        escribir(ruta(u"bin/gio"_s), "#!/bin/sh\n");
        QFile::setPermissions(ruta(u"bin/gio"_s), QFile::ReadOwner | QFile::ExeOwner);
        // The whole process table the channel sees is process 42, "spotify". That makes
        // appCorriendo true for Spotify and false for Tidal.
        escribir(ruta(u"proc/42/comm"_s), "spotify\n");
        // Nothing listens there: a bus and a sound server that are not running.
        const QString sinBus = u"unix:path="_s + ruta(u"no-hay-bus"_s);
        CanalLinux::Piezas p{
            .runner = &_runner,
            .entorno = {{}, {ruta(u"bin"_s)}},
            .sesion = QDBusConnection::connectToBus(sinBus, u"sin-sesion"_s),
            .sistema = QDBusConnection::connectToBus(sinBus, u"sin-sistema"_s),
            .servidorSonido = (u"unix:"_s + ruta(u"no-hay-pulse"_s)).toStdString(),
            .pantallaX11 = ":9999",
            .raizProc = ruta(u"proc"_s).toStdString(),
            .marcadores = ruta(u"config/gtk-3.0/bookmarks"_s),
            .elegirArchivos = [this](bool multiple) -> QCoro::Task<QStringList> {
                // Stands in for the dialog. It gives the same two paths whatever the flag is, so
                // the flag itself is checked through this list.
                _pedidosDialogo << multiple;
                co_return QStringList{u"/tmp/uno.txt"_s, u"/tmp/dos.txt"_s};
            },
            .icono = [this] { return _icono; },
        };
        _canal = std::make_unique<CanalLinux>(std::move(p));
    }

    void cleanup()
    {
        // The channel goes first, while the connections, the callbacks and the folders it was
        // given still exist.
        _canal.reset();
        // Qt keeps connections by name for the whole process. Left in place, the name would still
        // stand for the old connection, with the previous test's path, when init connects again.
        QDBusConnection::disconnectFromBus(u"sin-sesion"_s);
        QDBusConnection::disconnectFromBus(u"sin-sistema"_s);
        _entorno.reset();
    }

    void respuestasNegativas_data()
    {
        QTest::addColumn<QString>("metodo");
        QTest::addColumn<QVariantMap>("args");
        QTest::addColumn<QVariant>("esperado");

        const QVariantMap ninguno;
        const QVariantMap faltante{{u"path"_s, u"/no/existe/nada"_s}};
        // A path of the wrong type: the channel has to read it like a missing one.
        const QVariantMap rutaNumero{{u"path"_s, 12}};
        QTest::newRow("setFolderIcon sin ruta") << u"setFolderIcon"_s << ninguno << QVariant(false);
        QTest::newRow("setFolderIcon ruta de otro tipo") << u"setFolderIcon"_s << rutaNumero << QVariant(false);
        QTest::newRow("setFolderIcon carpeta ausente") << u"setFolderIcon"_s << faltante << QVariant(false);
        QTest::newRow("addToSidebar sin ruta") << u"addToSidebar"_s << ninguno << QVariant(u"error"_s);
        QTest::newRow("addToSidebar carpeta ausente") << u"addToSidebar"_s << faltante << QVariant(u"error"_s);
        QTest::newRow("reveal sin ruta") << u"reveal"_s << ninguno << QVariant(false);
        QTest::newRow("reveal ausente") << u"reveal"_s << faltante << QVariant(false);
        QTest::newRow("openPath sin ruta") << u"openPath"_s << ninguno << QVariant(false);
        QTest::newRow("openPath ausente") << u"openPath"_s << faltante << QVariant(false);
        QTest::newRow("openUrl sin dirección") << u"openUrl"_s << ninguno << QVariant(false);
        // QVariant by itself would convert true into the text "true"; here a value that is not
        // text counts as no address.
        QTest::newRow("openUrl de otro tipo") << u"openUrl"_s << QVariantMap{{u"url"_s, true}} << QVariant(false);
        QTest::newRow("trash sin ruta") << u"trash"_s << ninguno << QVariant(false);
        QTest::newRow("trash ausente") << u"trash"_s << faltante << QVariant(false);
        QTest::newRow("mediaKey sin tecla") << u"mediaKey"_s << ninguno << QVariant(false);
        QTest::newRow("mediaKey cero") << u"mediaKey"_s << QVariantMap{{u"key"_s, 0}} << QVariant(false);
        QTest::newRow("mediaKey texto") << u"mediaKey"_s << QVariantMap{{u"key"_s, u"179"_s}} << QVariant(false);
        QTest::newRow("mediaKey otra tecla") << u"mediaKey"_s << QVariantMap{{u"key"_s, 65}} << QVariant(false);
        // 179 is a key the channel handles, but without a bus there is no player to receive it, so
        // the answer equals that for the unknown key 65.
        QTest::newRow("mediaKey sin reproductor") << u"mediaKey"_s << QVariantMap{{u"key"_s, 179}} << QVariant(false);
        QTest::newRow("mediaKey volumen sin servidor")
            << u"mediaKey"_s << QVariantMap{{u"key"_s, qint64(175)}} << QVariant(false);
        QTest::newRow("mediaKey silencio sin servidor")
            << u"mediaKey"_s << QVariantMap{{u"key"_s, 173}} << QVariant(false);
        QTest::newRow("sistema bloquear sin bus")
            << u"sistema"_s << QVariantMap{{u"que"_s, u"bloquear"_s}} << QVariant(false);
        QTest::newRow("sistema suspender sin bus")
            << u"sistema"_s << QVariantMap{{u"que"_s, u"suspender"_s}} << QVariant(false);
        QTest::newRow("sistema otro") << u"sistema"_s << QVariantMap{{u"que"_s, u"apagar"_s}} << QVariant(false);
        QTest::newRow("sistema vacío") << u"sistema"_s << ninguno << QVariant(false);
        // This answer and the 0 of the next row are the normal results of these two methods and
        // need nothing from the desktop.
        QTest::newRow("accesibilidad") << u"accesibilidad"_s << ninguno << QVariant(true);
        QTest::newRow("automatizacionEstado") << u"automatizacionEstado"_s << ninguno << QVariant(0);
        QTest::newRow("appCorriendo vacío") << u"appCorriendo"_s << ninguno << QVariant(false);
        QTest::newRow("appCorriendo de otro tipo")
            << u"appCorriendo"_s << QVariantMap{{u"bundle"_s, 5}} << QVariant(false);
        // Here a proper name is looked up and not found, while in the two rows before it there is
        // no usable name to look for.
        QTest::newRow("appCorriendo ausente")
            << u"appCorriendo"_s << QVariantMap{{u"bundle"_s, u"Tidal"_s}} << QVariant(false);
        QTest::newRow("audioSonando sin servidor") << u"audioSonando"_s << ninguno << QVariant(false);
        QTest::newRow("audioEstado sin servidor") << u"audioEstado"_s << ninguno << QVariant(estadoVacio());
    }

    void respuestasNegativas()
    {
        QFETCH(QString, metodo);
        QFETCH(QVariantMap, args);
        QFETCH(QVariant, esperado);
        const auto r = invocar(metodo, args);
        // Checked before the value is read: a negative answer must still come from a known method.
        QVERIFY(r.has_value());
        QCOMPARE(*r, esperado);
        // These calls have to be turned down without starting any command, whichever row is
        // running.
        QVERIFY(_runner.llamadas.isEmpty());
    }

    void nombresExactos_data()
    {
        QTest::addColumn<QString>("metodo");
        QTest::newRow("desconocido") << u"borrarTodo"_s;
        // Differs from the real "openPath" in the case of one letter, which is enough to make it
        // unknown.
        QTest::newRow("mayúsculas") << u"OpenPath"_s;
        QTest::newRow("vacío") << QString();
    }

    void nombresExactos()
    {
        QFETCH(QString, metodo);
        QCOMPARE(invocar(metodo), std::nullopt);
    }

    void respuestasPositivasSinEscritorio()
    {
        QCOMPARE(invocar(u"appCorriendo"_s, {{u"bundle"_s, u"Spotify"_s}}), QVariant(true));
        // The process is called "spotify", so the comparison ignores case ("Spotify") and also
        // drops an ".exe" ending.
        QCOMPARE(invocar(u"appCorriendo"_s, {{u"bundle"_s, u"spotify.exe"_s}}), QVariant(true));
    }

    void elegirArchivos_data()
    {
        QTest::addColumn<QVariantMap>("args");
        QTest::addColumn<bool>("multiple");
        QTest::newRow("por defecto") << QVariantMap() << true;
        QTest::newRow("uno solo") << QVariantMap{{u"multiple"_s, false}} << false;
        // A text is not a flag, so the default of several files applies although the text says
        // "no".
        QTest::newRow("de otro tipo") << QVariantMap{{u"multiple"_s, u"no"_s}} << true;
    }

    void elegirArchivos()
    {
        QFETCH(QVariantMap, args);
        QFETCH(bool, multiple);
        // The chooser gives a QStringList and the channel must answer with a QVariantList;
        // comparing QVariants checks that type as well as the paths.
        QCOMPARE(invocar(u"pickFiles"_s, args), QVariant(QVariantList{u"/tmp/uno.txt"_s, u"/tmp/dos.txt"_s}));
        QCOMPARE(_pedidosDialogo, QList<bool>{multiple});
    }

    void abrirConElManejadorDelEscritorio()
    {
        const QString archivo = ruta(u"Informe de mayo.txt"_s);
        escribir(archivo);
        QCOMPARE(invocar(u"openPath"_s, {{u"path"_s, archivo}}), QVariant(true));
        QCOMPARE(invocar(u"openUrl"_s, {{u"url"_s, u"https://example.com/a?b=c"_s}}), QVariant(true));
        QCOMPARE(_runner.llamadas.size(), 2);
        // The path contains spaces and still travels as one argument, without quotes or escapes.
        QCOMPARE(_runner.llamadas[0].args, (QStringList{u"open"_s, archivo}));
        QCOMPARE(_runner.llamadas[1].args, (QStringList{u"open"_s, u"https://example.com/a?b=c"_s}));
        QVERIFY(_runner.llamadas[0].suelto);
        // An address that looks like an option is never handed over.
        QCOMPARE(invocar(u"openUrl"_s, {{u"url"_s, u"--help"_s}}), QVariant(false));
    }

    // Without a file manager on the bus, the folder holding the item is opened.
    void revelarSinGestorAbreLaCarpeta()
    {
        const QString archivo = ruta(u"docs/nota.md"_s);
        escribir(archivo);
        QCOMPARE(invocar(u"reveal"_s, {{u"path"_s, archivo}}), QVariant(true));
        QCOMPARE(_runner.llamadas.size(), 1);
        // The argument is the folder and not the note, since opening the note would start the
        // program that handles it.
        QCOMPARE(_runner.llamadas[0].args, (QStringList{u"open"_s, ruta(u"docs"_s)}));
        // A default ResultadoProceso stands for a run that did not succeed, and reveal passes that
        // failure on.
        _runner.responder = [](const RunnerFalso::Llamada &) { return ResultadoProceso{}; };
        QCOMPARE(invocar(u"reveal"_s, {{u"path"_s, archivo}}), QVariant(false));
    }

    void iconoDeCarpeta_data()
    {
        QTest::addColumn<QString>("carpeta");
        QTest::addColumn<QString>("uriCarpeta");
        QTest::addColumn<int>("codigo");
        QTest::addColumn<bool>("esperado");
        QTest::newRow("bien") << u"Moxel Workspace"_s << u"Moxel%20Workspace"_s << 0 << true;
        // In a URI "ñ" becomes %C3%B1 and "#" becomes %23; a bare "#" would begin a fragment and
        // cut the path short. The leading "-" does no harm because the argument starts with
        // "file:".
        QTest::newRow("nombre raro") << u"-x:año#1"_s << u"-x:a%C3%B1o%231"_s << 0 << true;
        QTest::newRow("gio falla") << u"Moxel"_s << u"Moxel"_s << 1 << false;
    }

    void iconoDeCarpeta()
    {
        QFETCH(QString, carpeta);
        QFETCH(QString, uriCarpeta);
        QFETCH(int, codigo);
        QFETCH(bool, esperado);
        QVERIFY(QDir().mkpath(ruta(carpeta)));
        // Captures by value because the responder stays in the runner after this function returns,
        // until init replaces it.
        _runner.responder = [codigo](const RunnerFalso::Llamada &) {
            return ResultadoProceso{true, false, codigo, {}, {}};
        };
        QCOMPARE(invocar(u"setFolderIcon"_s, {{u"path"_s, ruta(carpeta)}}), QVariant(esperado));
        QCOMPARE(_runner.llamadas.size(), 1);
        // The environment's folder as an encoded URI. It carries no final slash, so the expected
        // arguments add their own.
        const QString base = QString::fromUtf8(QUrl::fromLocalFile(ruta(QString())).toEncoded());
        QCOMPARE(_runner.llamadas[0].programa, ruta(u"bin/gio"_s));
        QCOMPARE(_runner.llamadas[0].args,
                 (QStringList{u"set"_s, base + u'/' + uriCarpeta, u"metadata::custom-icon"_s, base + u"/icono.png"_s}));
        // The answer depends on gio's exit code, as the row with code 1 shows, so this run cannot
        // be let go like the one that opens a file.
        QVERIFY(!_runner.llamadas[0].suelto);
    }

    // gio is awaited, not waited for: while it runs the event loop goes on, and its
    // answer arrives when it ends.
    void iconoMientrasGioCorre()
    {
        QVERIFY(QDir().mkpath(ruta(u"Moxel"_s)));
        _runner.retener = true;
        // The outer optional tells whether the answer has arrived, the inner one is the channel's
        // own "known method" result.
        std::optional<std::optional<QVariant>> respuesta;
        auto tarea = _canal->invocar(u"setFolderIcon"_s, {{u"path"_s, ruta(u"Moxel"_s)}})
                         .then([&respuesta](std::optional<QVariant> r) { respuesta = std::move(r); });
        QCOMPARE(_runner.enCurso(), 1);
        int tics = 0;
        QTimer reloj;
        connect(&reloj, &QTimer::timeout, this, [&tics] { ++tics; });
        reloj.start(0);
        // Three ticks of a zero timer show that the loop really turned while the command was being
        // held.
        QTRY_VERIFY(tics >= 3);
        QVERIFY(!respuesta);
        _runner.soltar();
        // Checked directly after soltar(), so the answer must arrive without another turn of the
        // event loop.
        QVERIFY(respuesta.has_value());
        QCOMPARE(*respuesta, QVariant(true));
    }

    void iconoSinArchivoDeIcono()
    {
        _icono.clear();
        // The folder exists, so the missing icon is the one reason for the false answer, and gio
        // must not be called.
        QCOMPARE(invocar(u"setFolderIcon"_s, {{u"path"_s, ruta(QString())}}), QVariant(false));
        QVERIFY(_runner.llamadas.isEmpty());
    }

    // The picture lives in the user's data folder, where the file manager can read it.
    void archivoDelIcono()
    {
        QImage imagen(48, 48, QImage::Format_ARGB32);
        imagen.fill(Qt::yellow);
        QByteArray png;
        QBuffer b(&png);
        QVERIFY(b.open(QIODevice::WriteOnly) && imagen.save(&b, "PNG"));
        const QString archivo = icono_carpeta::guardar(png);
        QCOMPARE(archivo, ruta(u"data/Moxel/icono-carpeta.png"_s));
        // Reads a pixel back from the file, to prove that the picture was stored whole and not
        // merely that a file appeared.
        QCOMPARE(QImage(archivo).pixelColor(10, 10), QColor(Qt::yellow));
        QCOMPARE(icono_carpeta::guardar(png), archivo); // the same picture again: left as it is
        // Empty data and data that is no PNG ("GIF89a" opens a GIF) both give an empty path, the
        // value with which setFolderIcon answers false.
        QCOMPARE(icono_carpeta::guardar(QByteArray()), QString());
        QCOMPARE(icono_carpeta::guardar("GIF89a"), QString());
    }

    void fijarEnLaBarra()
    {
        const QString carpeta = ruta(u"Moxel"_s);
        QVERIFY(QDir().mkpath(carpeta));
        QCOMPARE(invocar(u"addToSidebar"_s, {{u"path"_s, carpeta}}), QVariant(u"ok"_s));
        // Pinning the same folder again still answers "ok", but must not add a second line, as the
        // full comparison of the file below proves.
        QCOMPARE(invocar(u"addToSidebar"_s, {{u"path"_s, carpeta}}), QVariant(u"ok"_s));
        QFile f(ruta(u"config/gtk-3.0/bookmarks"_s));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // One bookmark per line: the encoded URI, a space, and the label, which is the folder's
        // own name.
        QCOMPARE(f.readAll(), QUrl::fromLocalFile(carpeta).toEncoded() + " Moxel\n");
    }

    // The freedesktop trash of the user's data folder: the item and its ".trashinfo".
    void papelera()
    {
        const QString archivo = ruta(u"Mis cosas/borrar ñ.txt"_s);
        escribir(archivo, "contenido");
        QCOMPARE(invocar(u"trash"_s, {{u"path"_s, archivo}}), QVariant(true));
        QVERIFY(!QFileInfo::exists(archivo));
        const QString papelera = ruta(u"data/Trash"_s);
        QFile movido(papelera + u"/files/borrar ñ.txt"_s);
        QVERIFY(movido.open(QIODevice::ReadOnly));
        QCOMPARE(movido.readAll(), QByteArray("contenido"));
        QFile info(papelera + u"/info/borrar ñ.txt.trashinfo"_s);
        QVERIFY(info.open(QIODevice::ReadOnly));
        // The "Path=" entry records where the item came from, which a file manager needs to
        // restore it.
        QVERIFY(info.readAll().contains("Path="));
        // The item has already been moved away, so the same path now counts as absent.
        QCOMPARE(invocar(u"trash"_s, {{u"path"_s, archivo}}), QVariant(false));
        // Nothing strayed into the working folder (where Qt alone would put it without
        // a data folder).
        QVERIFY(!QFileInfo::exists(u"files"_s));
    }
};

// A QCoreApplication is enough: QImage works without a window system, so the tests need no
// display.
QTEST_GUILESS_MAIN(TestCanalLinux)
#include "test_canal_linux.moc"
