/*
 * Tests the service on real files in a temporary home, with the native channel and the clock
 * replaced by fakes. Most tests go through iniciar, which builds a service, waits for its init and
 * requires the folder to be usable; calling it twice plays a restart over the same folder and
 * preferences. Files are written straight to disk and show up in the service only after refrescar
 * or after the watcher's pause, which the fake clock moves on. The calls recorded by the channel
 * tell what was asked of the native side.
 */
#include "workspace_prueba.h"

#include "workspace/listado.h"

#include "archivos_prueba.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;
using archivos_prueba::escribirArchivo;
using archivos_prueba::leer;
using archivos_prueba::nombres;
using namespace std::chrono_literals;

namespace {

// A channel whose host fails the way a broken native side would.
class CanalRoto final : public WorkspaceChannel
{
public:
    // With no co_await in the body this is a plain function, so the exception leaves the call
    // itself instead of being stored in a task.
    QCoro::Task<std::optional<QVariant>> invocar(QString, QVariantMap) override { throw std::runtime_error("roto"); }
};

} // namespace

class TestWorkspaceService : public WorkspacePrueba
{
    Q_OBJECT

    void iniciar()
    {
        // Assigning destroys the service of an earlier call, while preferences, channel records
        // and files stay as they were. The method sits outside the private slots, otherwise QTest
        // would run it as a test of its own.
        _ws = nuevo();
        QCoro::waitFor(_ws->init());
        QVERIFY(_ws->disponible());
    }

private Q_SLOTS:
    void init() { preparar(); }
    void cleanup() { limpiar(); }

    void primerInicio_data()
    {
        QTest::addColumn<bool>("conUserProfile");
        QTest::newRow("HOME") << false;
        QTest::newRow("solo USERPROFILE") << true;
    }
    void primerInicio()
    {
        QFETCH(bool, conUserProfile);
        // This row leaves USERPROFILE as the only source of the home folder, pointing at "perfil"
        // so that the expected root differs from the one of the HOME row.
        if (conUserProfile) {
            qputenv("USERPROFILE", _entorno->ruta(u"perfil"_s).toUtf8());
            qunsetenv("HOME");
        }
        _canal.responder(u"setFolderIcon"_s, QVariant(true));
        _ws = nuevo();
        // Attached before init, since a change signalled during the start would otherwise go
        // unseen.
        QSignalSpy avisos(_ws.get(), &WorkspaceService::listoChanged);
        QCoro::waitFor(_ws->init());
        // The environment outlives the row, and a failed check returns at once. HOME is therefore
        // put back before the first check and not at the end.
        qputenv("HOME", _entorno->ruta().toUtf8());

        const QString esperado = _entorno->ruta(conUserProfile ? u"perfil/Moxel"_s : u"Moxel"_s);
        QCOMPARE(_ws->root(), esperado);
        QVERIFY(_ws->listo());
        QCOMPARE(_ws->error(), QString());
        QVERIFY(!avisos.isEmpty());
        for (const QString &sub : WorkspaceService::subcarpetas())
            QVERIFY2(QFileInfo(esperado + u'/' + sub).isDir(), qPrintable(sub));
        QCOMPARE(QString::fromUtf8(leer(esperado + u"/Léeme.md"_s)), WorkspaceService::textoLeeme());
        QVERIFY(WorkspaceService::textoLeeme().endsWith(u"pero no los toca.\n"_s));
        // Exactly one call: the first start asks the native side for the folder icon and for
        // nothing else.
        QCOMPARE(_canal.llamadas.size(), 1);
        QCOMPARE(_canal.llamadas[0].first, u"setFolderIcon"_s);
        QCOMPARE(_canal.llamadas[0].second.value(u"path"_s).toString(), esperado);
        QCOMPARE(_prefs->value(u"workspaceIcono"_s).toBool(), true);
        // The listing holds the structure, newest first.
        QCOMPARE(_ws->archivos().size(), 6);
        // One of the six entries is a file, the readme; the other five are folders, which
        // recientes leaves out.
        QVERIFY(_ws->recientes().size() == 1 && _ws->recientes()[0].name() == u"Léeme.md");
    }

    // The file manager may be slow to take the folder icon: the workspace is listed and
    // ready meanwhile, the event loop goes on, and the answer still counts when it comes.
    void iconoLentoNoDetieneElInicio()
    {
        _canal.responder(u"setFolderIcon"_s, QVariant(true));
        // The answer prepared above is held back until soltar, so init has to finish without it.
        _canal.retener(u"setFolderIcon"_s);
        iniciar();
        QVERIFY(_ws->listo());
        QCOMPARE(_ws->archivos().size(), 6);
        QCOMPARE(_canal.retenidas(), 1);
        // A zero timer fires only when the event loop turns, so the flag proves that the pending
        // icon call does not block it.
        bool evento = false;
        QTimer::singleShot(0, this, [&evento] { evento = true; });
        QTRY_VERIFY(evento);
        // The preference records a confirmed icon, so it must not exist while the answer is still
        // open.
        QVERIFY(!_prefs->contains(u"workspaceIcono"_s));
        _canal.soltar();
        // Checked without running the event loop: the service has to store the answer while soltar
        // delivers it.
        QCOMPARE(_prefs->value(u"workspaceIcono"_s).toBool(), true);
    }

    void segundoInicio_data()
    {
        QTest::addColumn<QVariant>("respuestaIcono");
        QTest::addColumn<int>("llamadasAlSegundo");
        // Only a confirmed icon spares the second start the call. A refusal (false) and a missing
        // answer (the invalid QVariant) both lead to one new attempt.
        QTest::newRow("el icono quedó") << QVariant(true) << 0;
        QTest::newRow("el icono falló") << QVariant(false) << 1;
        QTest::newRow("sin canal") << QVariant() << 1;
    }
    void segundoInicio()
    {
        QFETCH(QVariant, respuestaIcono);
        QFETCH(int, llamadasAlSegundo);
        if (respuestaIcono.isValid())
            _canal.responder(u"setFolderIcon"_s, respuestaIcono);
        iniciar();
        QFile leeme(root() + u"/Léeme.md"_s);
        // Puts the user's own text in the readme; the second start must find the file and leave
        // its content alone.
        QVERIFY(leeme.open(QIODevice::WriteOnly));
        leeme.write("mío");
        leeme.close();
        // Drops the calls of the first start, so that the count below covers the second one only.
        _canal.llamadas.clear();
        iniciar();
        QCOMPARE(leer(root() + u"/Léeme.md"_s), QByteArray("mío"));
        QCOMPARE(_canal.llamadas.size(), llamadasAlSegundo);
    }

    void rootElegidoYFallos()
    {
        // Has to be set before the service starts, as init settles the root. Neither "otro" nor
        // "ws" is made here, so init must create the whole path.
        _prefs->setValue(u"workspaceRoot"_s, _entorno->ruta(u"otro/ws"_s));
        iniciar();
        QCOMPARE(root(), _entorno->ruta(u"otro/ws"_s));

        // A root below a plain file cannot be created: the failure is a value.
        escribirArchivo(_entorno->ruta(u"archivo"_s));
        _prefs->setValue(u"workspaceRoot"_s, _entorno->ruta(u"archivo/ws"_s));
        _ws = nuevo();
        QSignalSpy avisos(_ws.get(), &WorkspaceService::listoChanged);
        QCoro::waitFor(_ws->init());
        // listo says that the start is over, disponible that the folder can be used. A failed
        // start is therefore ready but not available, and still signals listoChanged once.
        QVERIFY(_ws->listo());
        QVERIFY(!_ws->disponible());
        QCOMPARE(_ws->error(), u"No se pudo crear la carpeta "_s + _entorno->ruta(u"archivo/ws"_s));
        QCOMPARE(avisos.size(), 1);
        QVERIFY(_ws->archivos().isEmpty());
    }

    void listadoLimitado()
    {
        // 30 equal folders of 100 files: 20 are walked (2020 entries), then no folder is
        // entered any more, whatever order the file system gives.
        for (int d = 0; d < 30; ++d) {
            // Two digits padded with zero: 3 gives "d03".
            const QString carpeta = _entorno->ruta(u"ws/d%1"_s.arg(d, 2, 10, QChar(u'0')));
            QDir().mkpath(carpeta);
            for (int f = 0; f < 100; ++f)
                QFile(carpeta + u"/f%1.txt"_s.arg(f)).open(QIODevice::WriteOnly);
        }
        const QList<WsFile> lista = WorkspaceService::listar(_entorno->ruta(u"ws"_s));
        // The 20 walked folders bring 101 entries each, themselves and their 100 files, which
        // makes 2020. The other 10 appear as bare folder entries, for 2030 in all, of which 20 *
        // 100 = 2000 are files.
        QCOMPARE(lista.size(), 20 * 101 + 10);
        QCOMPARE(std::count_if(lista.begin(), lista.end(), [](const WsFile &f) { return !f.isDir; }), 2000);
    }

    void listadoFiltraYOrdena()
    {
        const QString ws = _entorno->ruta(u"ws"_s);
        const QDateTime base(QDate(2026, 1, 1), QTime(9, 0));
        escribirArchivo(ws + u"/viejo.txt"_s, "x", base);
        // Newer than the folders, which carry the time the test made them.
        escribirArchivo(ws + u"/nuevo.pdf"_s, "xy", QDateTime::currentDateTime().addDays(30));
        escribirArchivo(ws + u"/a/b/c/d/e/hondo.txt"_s, "x", base.addDays(1));
        escribirArchivo(ws + u"/.oculto"_s);
        escribirArchivo(ws + u"/Icon\r"_s);
        escribirArchivo(ws + u"/Icon"_s);
        // A link whose target does not exist; it has to be missing from the list.
        QFile::link(ws + u"/no-existe"_s, ws + u"/roto"_s);
        // This link points at the folder that holds ws. Following it would list "ws" itself and go
        // round in circles, which is why "ws" is among the names that must not appear.
        QFile::link(_entorno->ruta(), ws + u"/enlace"_s);
        const QList<WsFile> lista = WorkspaceService::listar(ws);
        const QStringList n = nombres(lista);
        for (const QString &fuera : {u".oculto"_s, u"Icon\r"_s, u"Icon"_s, u"roto"_s, u"hondo.txt"_s, u"ws"_s})
            QVERIFY2(!n.contains(fuera), qPrintable(fuera));
        // Depth 4 is listed ("e" inside "d"), depth 5 is not; the link is listed, not followed.
        QVERIFY(n.contains(u"e"_s) && n.contains(u"enlace"_s));
        // The eight are viejo.txt, nuevo.pdf, the folders a, b, c, d and e, and enlace.
        QCOMPARE(n.size(), 8);
        QCOMPARE(lista.first().name(), u"nuevo.pdf"_s);
        QCOMPARE(lista.first().size, 2);
        QVERIFY(lista.first().inWorkspace);
        QVERIFY(std::is_sorted(lista.begin(), lista.end(), [](auto &a, auto &b) { return a.modified > b.modified; }));
        // A folder that does not exist gives an empty list, not an error.
        QVERIFY(WorkspaceService::listar(_entorno->ruta(u"no-existe"_s)).isEmpty());
    }

    // What the listing leaves out, by name and (on Windows) by the entry's attributes.
    void seOculta_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<quint32>("atributos");
        QTest::addColumn<bool>("windows");
        QTest::addColumn<bool>("oculta");
        // On Windows either bit alone hides an entry, whatever its name, while the archive bit
        // hides nothing. The rows with a leading dot or the name "Icon\r" carry no attributes, so
        // there the name decides.
        const quint32 oculto = ws_listado::kAtributoOculto;
        const quint32 sistema = ws_listado::kAtributoSistema;
        const quint32 archivo = 0x20; // FILE_ATTRIBUTE_ARCHIVE
        QTest::newRow("desktop.ini del icono") << u"desktop.ini"_s << (oculto | sistema | archivo) << true << true;
        QTest::newRow("solo oculto") << u"Thumbs.db"_s << oculto << true << true;
        QTest::newRow("solo de sistema") << u"informe.docx"_s << sistema << true << true;
        QTest::newRow("archivo normal") << u"informe.docx"_s << archivo << true << false;
        // The name desktop.ini does not hide a file by itself; the attributes do.
        QTest::newRow("desktop.ini sin marcas") << u"desktop.ini"_s << archivo << true << false;
        QTest::newRow("punto en Windows") << u".git"_s << 0u << true << true;
        QTest::newRow("punto en Linux") << u".oculto"_s << 0u << false << true;
        QTest::newRow("Icon del Finder") << u"Icon\r"_s << 0u << false << true;
        QTest::newRow("marcas sin sentido en Linux") << u"desktop.ini"_s << (oculto | sistema) << false << false;
    }
    void seOculta()
    {
        QFETCH(QString, nombre);
        QFETCH(quint32, atributos);
        QFETCH(bool, windows);
        QFETCH(bool, oculta);
        // The platform comes in as an argument, so the Windows rows run on any system.
        QCOMPARE(ws_listado::seOculta(nombre, atributos, windows), oculta);
    }

    void contenidoYRecientes()
    {
        iniciar();
        // The readme is the only file a fresh workspace has; without it just the five folders are
        // left.
        QFile::remove(root() + u"/Léeme.md"_s);
        QCoro::waitFor(_ws->refrescar());
        QVERIFY(_ws->recientes().isEmpty()); // only folders
        const QDateTime base(QDate(2026, 1, 1), QTime(9, 0));
        for (int i = 0; i < 5; ++i)
            escribirArchivo(root() + u"/Notas/n%1.md"_s.arg(i), "x", base.addDays(i));
        QCoro::waitFor(_ws->refrescar());
        // The notes are one day apart, n4 being the newest, and recientes stops at three.
        QCOMPARE(nombres(_ws->recientes()), (QStringList{u"n4.md"_s, u"n3.md"_s, u"n2.md"_s}));
        // Without a path the root's direct content is returned: the five folders, not the notes
        // inside Notas. The same number two lines down counts the five notes.
        QCOMPARE(_ws->contenidoDe().size(), 5);
        QCOMPARE(nombres(_ws->contenidoDe(root() + u"/Notas"_s)).first(), u"n4.md"_s);
        QCOMPARE(_ws->contenidoDe(root() + u"/Notas"_s).size(), 5);
    }

    void observadorConPausa()
    {
        iniciar();
        // A real change in the root reaches the debounce.
        escribirArchivo(root() + u"/llega.txt"_s);
        // Waiting here runs the event loop, which lets the real watcher event arrive and ask the
        // fake clock for its 400 ms.
        QTRY_COMPARE(_reloj.esperas(), QList<qint64>{400});
        // Nothing below runs the event loop until the pause is over: a late event of that
        // write can only start the pause again then, which none of the checks minds.
        QCOMPARE(_reloj.pendientes(), 1);
        QVERIFY(!nombres(_ws->archivos()).contains(u"llega.txt"_s));

        // Every further event starts the 400 ms again.
        for (int i = 0; i < 3; ++i) {
            // Three steps of 300 ms add up to 900 ms, well past one pause. The refresh stays
            // pending only because alCambiar restarts the wait before it runs out.
            _reloj.avanzar(300ms);
            QMetaObject::invokeMethod(_ws.get(), "alCambiar");
        }
        QCOMPARE(_reloj.pendientes(), 1);
        QSignalSpy avisos(_ws.get(), &WorkspaceService::archivosChanged);
        // Counted from the last event, 399 ms is one short of the pause and the next millisecond
        // completes it.
        _reloj.avanzar(399ms);
        QCOMPARE(_reloj.pendientes(), 1);
        _reloj.avanzar(1ms);
        QTRY_COMPARE(avisos.size(), 1);
        QVERIFY(nombres(_ws->archivos()).contains(u"llega.txt"_s));

        // A late event may have started another pause by now; dispose has to cancel it, so nothing
        // stays pending on the clock.
        _ws->dispose();
        QCOMPARE(_reloj.pendientes(), 0);
    }

    void canal()
    {
        iniciar();
        // No answers are prepared yet. The raw call and revelar report that as an empty optional,
        // abrirRuta turns it into false and anclar into "error".
        QVERIFY(!QCoro::waitFor(_ws->canal().invocar(u"openPath"_s)).has_value());
        QVERIFY(!QCoro::waitFor(_ws->abrirRuta(u"/x"_s)));
        QVERIFY(!QCoro::waitFor(_ws->revelar(u"/x"_s)).has_value());
        QCOMPARE(QCoro::waitFor(_ws->anclar()), u"error"_s);
        _canal.responder(u"openPath"_s, QVariant(true));
        _canal.responder(u"reveal"_s, QVariant(false));
        _canal.responder(u"addToSidebar"_s, QVariant(u"permiso"_s));
        QVERIFY(QCoro::waitFor(_ws->abrirRuta(u"/x"_s)));
        // A refusal stays distinct from no answer: the optional holds false.
        QCOMPARE(QCoro::waitFor(_ws->revelar(u"/x"_s)), std::optional<bool>(false));
        QCOMPARE(QCoro::waitFor(_ws->anclar()), u"permiso"_s);
        // anclar takes no path; it sends the workspace root.
        QCOMPARE(_canal.llamadas.last().second.value(u"path"_s).toString(), root());

        // The forms QML calls: not waited for; the pin's answer comes with a signal.
        QSignalSpy anclado(_ws.get(), &WorkspaceService::anclado);
        _ws->anclarEnFinder();
        QTRY_COMPARE(anclado.size(), 1);
        QCOMPARE(anclado.first().first().toString(), u"permiso"_s);
        _canal.llamadas.clear();
        _ws->abrir(u"/y"_s);
        // The request has to be out by the time abrir returns, since no event loop runs in
        // between.
        QCOMPARE(_canal.llamadas.size(), 1);
        QCOMPARE(_canal.llamadas[0].second.value(u"path"_s).toString(), u"/y"_s);

        CanalRoto roto;
        WorkspaceService conRoto(_prefs.get(), roto, _runner, _reloj);
        // Must come before the call. It also makes the test fail if the message is not logged, so
        // it proves that the exception was caught and reported before turning into an empty
        // answer.
        QTest::ignoreMessage(QtDebugMsg, "WS canal trash: roto");
        QVERIFY(!QCoro::waitFor(conRoto.canal().invocar(u"trash"_s)).has_value());
    }
};

QTEST_GUILESS_MAIN(TestWorkspaceService)
#include "test_workspace_service.moc"
