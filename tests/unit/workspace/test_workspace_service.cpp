#include "workspace/rutas.h"
#include "workspace/workspace_service.h"

#include "canal_falso.h"
#include "entorno_prueba.h"
#include "reloj_falso.h"
#include "runner_falso.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <stdexcept>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

void escribirArchivo(const QString &ruta, const QByteArray &contenido = "x", const QDateTime &cuando = QDateTime())
{
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenido);
    f.flush(); // a later flush would set the time again
    if (cuando.isValid())
        QVERIFY(f.setFileTime(cuando, QFileDevice::FileModificationTime));
}

QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

QStringList nombres(const QList<WsFile> &lista)
{
    QStringList r;
    for (const WsFile &f : lista)
        r << f.name();
    return r;
}

// A channel whose host fails the way a broken native side would.
class CanalRoto final : public WorkspaceChannel
{
public:
    QCoro::Task<std::optional<QVariant>> invocar(QString, QVariantMap) override { throw std::runtime_error("roto"); }
};

} // namespace

class TestWorkspaceService : public QObject
{
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> _entorno;
    std::unique_ptr<QSettings> _prefs;
    CanalFalso _canal;
    RunnerFalso _runner;
    RelojFalso _reloj;
    std::unique_ptr<WorkspaceService> _ws;

    std::unique_ptr<WorkspaceService> nuevo()
    {
        auto ws = std::make_unique<WorkspaceService>(_prefs.get(), _canal, _runner, _reloj);
        ws->setPlataforma(Plataforma::Linux);
        return ws;
    }
    QString root() const { return _ws->root(); }
    void iniciar()
    {
        _ws = nuevo();
        QCoro::waitFor(_ws->init());
        QVERIFY(_ws->disponible());
    }

private Q_SLOTS:
    void init()
    {
        _entorno = std::make_unique<EntornoPrueba>();
        qunsetenv("USERPROFILE");
        _prefs = std::make_unique<QSettings>(_entorno->ruta(u"p.ini"_s), QSettings::IniFormat);
        _canal = CanalFalso();
        _runner.llamadas.clear();
    }
    void cleanup()
    {
        _ws.reset();
        _prefs.reset();
        _entorno.reset();
    }

    void dentroDe_data()
    {
        QTest::addColumn<QString>("raiz");
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<bool>("windows");
        QTest::addColumn<bool>("dentro");
        const QString ws = u"/root/ws"_s;
        QTest::newRow("linux: archivo en Notas") << ws << u"/root/ws/Notas/a.md"_s << false << true;
        QTest::newRow("linux: la raíz misma") << ws << u"/root/ws"_s << false << false;
        QTest::newRow("linux: la raíz con barra") << ws << u"/root/ws/"_s << false << false;
        QTest::newRow("linux: prefijo engañoso") << ws << u"/root/ws-evil/x"_s << false << false;
        QTest::newRow("linux: sale por ..") << ws << u"/root/ws/../x"_s << false << false;
        QTest::newRow("linux: sale y vuelve") << ws << u"/root/ws/Notas/../../ws/a"_s << false << true;
        QTest::newRow("linux: sale hondo") << ws << u"/root/ws/a/../../../etc/passwd"_s << false << false;
        QTest::newRow("linux: .. sobre la raíz del disco") << ws << u"/../../root/ws/a"_s << false << true;
        QTest::newRow("linux: punto") << ws << u"/root/ws/./a"_s << false << true;
        QTest::newRow("linux: barras dobles") << ws << u"//root//ws//a"_s << false << true;
        QTest::newRow("linux: mayúsculas cuentan") << ws << u"/root/WS/a"_s << false << false;
        QTest::newRow("linux: la barra invertida es un nombre") << ws << u"/root/ws\\..\\..\\x"_s << false << false;
        QTest::newRow("linux: nombre con barra invertida") << ws << u"/root/ws/a\\b"_s << false << true;
        QTest::newRow("linux: relativa") << ws << u"ws/a"_s << false << false;
        QTest::newRow("linux: raíz vacía") << QString() << u"/root/ws/a"_s << false << false;

        const QString win = u"C:\\Users\\ana\\Moxel"_s;
        QTest::newRow("win: archivo en Notas") << win << u"C:\\Users\\ana\\Moxel\\Notas\\a.md"_s << true << true;
        QTest::newRow("win: otras mayúsculas y barras") << win << u"c:/users/ANA/moxel/Notas/a.md"_s << true << true;
        QTest::newRow("win: barras mezcladas")
            << u"C:/Users/ana/Moxel"_s << u"C:\\Users/ana\\Moxel/Notas"_s << true << true;
        QTest::newRow("win: la raíz misma") << win << u"c:\\users\\ana\\moxel\\"_s << true << false;
        QTest::newRow("win: prefijo engañoso") << win << u"C:\\Users\\ana\\Moxel-evil\\a"_s << true << false;
        QTest::newRow("win: sale por ..") << win << u"C:\\Users\\ana\\Moxel\\Notas\\..\\..\\Otro\\a"_s << true << false;
        QTest::newRow("win: otra unidad") << win << u"D:\\Users\\ana\\Moxel\\a"_s << true << false;
        QTest::newRow("win: relativa a la unidad") << win << u"C:Users\\ana\\Moxel\\a"_s << true << false;
        QTest::newRow("win: sin unidad") << win << u"\\Users\\ana\\Moxel\\a"_s << true << false;
        QTest::newRow("win: prefijo largo") << win << u"\\\\?\\C:\\Users\\ana\\Moxel\\a"_s << true << true;
        QTest::newRow("win: recurso de red") << u"\\\\srv\\share\\Moxel"_s << u"//SRV/share/moxel/a"_s << true << true;
        QTest::newRow("win: otro recurso")
            << u"\\\\srv\\share\\Moxel"_s << u"\\\\srv\\otro\\Moxel\\a"_s << true << false;
        QTest::newRow("win: red con prefijo largo")
            << u"\\\\srv\\share\\Moxel"_s << u"\\\\?\\UNC\\srv\\share\\Moxel\\a"_s << true << true;
        // Only ASCII letters fold, as the text of the rule says.
        QTest::newRow("win: Ñ no se pliega")
            << u"C:\\Users\\Ñu\\Moxel"_s << u"C:\\Users\\ñu\\Moxel\\a"_s << true << false;

        const QString hondo = u"a/"_s.repeated(3000);
        QTest::newRow("ruta muy larga") << ws << ws + u'/' + hondo + u"f.txt"_s << false << true;
        QTest::newRow("ruta muy larga que sale")
            << ws << ws + u'/' + hondo + u"../"_s.repeated(3001) + u"x"_s << false << false;
        QTest::newRow("win: ruta muy larga")
            << win << win + u'\\' + QString(hondo).replace(u'/', u'\\') + u"f.txt"_s << true << true;
    }
    void dentroDe()
    {
        QFETCH(QString, raiz);
        QFETCH(QString, ruta);
        QFETCH(bool, windows);
        QFETCH(bool, dentro);
        QCOMPARE(ws_rutas::dentroDe(raiz, ruta, windows), dentro);
    }

    void primerInicio_data()
    {
        QTest::addColumn<bool>("conUserProfile");
        QTest::newRow("HOME") << false;
        QTest::newRow("solo USERPROFILE") << true;
    }
    void primerInicio()
    {
        QFETCH(bool, conUserProfile);
        if (conUserProfile) {
            qputenv("USERPROFILE", _entorno->ruta(u"perfil"_s).toUtf8());
            qunsetenv("HOME");
        }
        _canal.responder(u"setFolderIcon"_s, QVariant(true));
        _ws = nuevo();
        QSignalSpy avisos(_ws.get(), &WorkspaceService::listoChanged);
        QCoro::waitFor(_ws->init());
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
        QCOMPARE(_canal.llamadas.size(), 1);
        QCOMPARE(_canal.llamadas[0].first, u"setFolderIcon"_s);
        QCOMPARE(_canal.llamadas[0].second.value(u"path"_s).toString(), esperado);
        QCOMPARE(_prefs->value(u"workspaceIcono"_s).toBool(), true);
        // The listing holds the structure, newest first.
        QCOMPARE(_ws->archivos().size(), 6);
        QVERIFY(_ws->recientes().size() == 1 && _ws->recientes()[0].name() == u"Léeme.md");
    }

    // The file manager may be slow to take the folder icon: the workspace is listed and
    // ready meanwhile, the event loop goes on, and the answer still counts when it comes.
    void iconoLentoNoDetieneElInicio()
    {
        _canal.responder(u"setFolderIcon"_s, QVariant(true));
        _canal.retener(u"setFolderIcon"_s);
        iniciar();
        QVERIFY(_ws->listo());
        QCOMPARE(_ws->archivos().size(), 6);
        QCOMPARE(_canal.retenidas(), 1);
        bool evento = false;
        QTimer::singleShot(0, this, [&evento] { evento = true; });
        QTRY_VERIFY(evento);
        QVERIFY(!_prefs->contains(u"workspaceIcono"_s));
        _canal.soltar();
        QCOMPARE(_prefs->value(u"workspaceIcono"_s).toBool(), true);
    }

    void segundoInicio_data()
    {
        QTest::addColumn<QVariant>("respuestaIcono");
        QTest::addColumn<int>("llamadasAlSegundo");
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
        QVERIFY(leeme.open(QIODevice::WriteOnly));
        leeme.write("mío");
        leeme.close();
        _canal.llamadas.clear();
        iniciar();
        QCOMPARE(leer(root() + u"/Léeme.md"_s), QByteArray("mío"));
        QCOMPARE(_canal.llamadas.size(), llamadasAlSegundo);
    }

    void rootElegidoYFallos()
    {
        _prefs->setValue(u"workspaceRoot"_s, _entorno->ruta(u"otro/ws"_s));
        iniciar();
        QCOMPARE(root(), _entorno->ruta(u"otro/ws"_s));

        // A root below a plain file cannot be created: the failure is a value.
        escribirArchivo(_entorno->ruta(u"archivo"_s));
        _prefs->setValue(u"workspaceRoot"_s, _entorno->ruta(u"archivo/ws"_s));
        _ws = nuevo();
        QSignalSpy avisos(_ws.get(), &WorkspaceService::listoChanged);
        QCoro::waitFor(_ws->init());
        QVERIFY(_ws->listo());
        QVERIFY(!_ws->disponible());
        QCOMPARE(_ws->error(), u"No se pudo crear la carpeta "_s + _entorno->ruta(u"archivo/ws"_s));
        QCOMPARE(avisos.size(), 1);
        QVERIFY(_ws->archivos().isEmpty());
    }

    void escribir_data()
    {
        QTest::addColumn<QString>("relativa");
        QTest::addColumn<bool>("permitido");
        QTest::newRow("en Notas") << u"/Notas/a.md"_s << true;
        QTest::newRow("carpeta nueva") << u"/Nueva/honda/b.txt"_s << true;
        QTest::newRow("la raíz") << QString() << false;
        QTest::newRow("fuera por ..") << u"/../fuera.txt"_s << false;
        QTest::newRow("prefijo engañoso") << u"-evil/x.txt"_s << false;
        QTest::newRow("por un enlace hacia fuera") << u"/enlace/x.txt"_s << false;
    }
    void escribir()
    {
        QFETCH(QString, relativa);
        QFETCH(bool, permitido);
        iniciar();
        QDir().mkpath(_entorno->ruta(u"afuera"_s));
        QFile::link(_entorno->ruta(u"afuera"_s), root() + u"/enlace"_s);
        const QString ruta = root() + relativa;
        const auto r = QCoro::waitFor(_ws->escribirTexto(ruta, u"¡hola!"_s));
        if (permitido) {
            QCOMPARE(r.error, QString());
            QCOMPARE(r.valor, ruta);
            QCOMPARE(leer(ruta), u"¡hola!"_s.toUtf8());
            QVERIFY(nombres(_ws->archivos()).contains(QFileInfo(ruta).fileName()));
        } else {
            QCOMPARE(r.error, u"Moxel solo puede escribir dentro de su workspace ("_s + root() + u")."_s);
            QVERIFY(!QFileInfo::exists(QDir::cleanPath(ruta)) || QFileInfo(ruta).isDir());
            QVERIFY(!QFileInfo::exists(_entorno->ruta(u"afuera/x.txt"_s)));
        }
    }

    void renombrar_data()
    {
        QTest::addColumn<QString>("nuevo");
        QTest::addColumn<QString>("error"); // "guardia", "existe" or empty
        QTest::newRow("en su sitio") << u"b.md"_s << QString();
        QTest::newRow("a una subcarpeta") << u"../Ideas/b.md"_s << QString();
        QTest::newRow("sube dos carpetas") << u"../../b.md"_s << u"guardia"_s;
        QTest::newRow("sobre otro archivo") << u"otro.md"_s << u"existe"_s;
    }
    void renombrar()
    {
        QFETCH(QString, nuevo);
        QFETCH(QString, error);
        iniciar();
        const QString viejo = root() + u"/Notas/a.md"_s;
        escribirArchivo(viejo, "a");
        escribirArchivo(root() + u"/Notas/otro.md"_s, "otro");
        const auto r = QCoro::waitFor(_ws->renombrar(viejo, nuevo));
        const QString destino = root() + u"/Notas/"_s + nuevo;
        if (error.isEmpty()) {
            QCOMPARE(r.error, QString());
            QCOMPARE(r.valor, destino);
            QCOMPARE(leer(destino), QByteArray("a"));
            QVERIFY(!QFileInfo::exists(viejo));
        } else {
            QCOMPARE(r.error,
                     error == u"guardia" ? u"Moxel solo puede renombrar dentro de su workspace ("_s + root() + u")."_s
                                         : u"Ya existe un archivo con ese nombre: "_s + destino);
            QCOMPARE(leer(viejo), QByteArray("a"));
            QCOMPARE(leer(root() + u"/Notas/otro.md"_s), QByteArray("otro"));
        }
    }

    void renombrarCarpeta()
    {
        iniciar();
        escribirArchivo(root() + u"/Ideas/dentro.txt"_s);
        const auto r = QCoro::waitFor(_ws->renombrar(root() + u"/Ideas"_s, u"Ocurrencias"_s));
        QCOMPARE(r.error, QString());
        QVERIFY(QFileInfo::exists(root() + u"/Ocurrencias/dentro.txt"_s));
    }

    void borrar_data()
    {
        QTest::addColumn<bool>("dentro");
        QTest::addColumn<QVariant>("respuesta");
        QTest::addColumn<QString>("error");
        QTest::newRow("a la papelera") << true << QVariant(true) << QString();
        QTest::newRow("la papelera se niega") << true << QVariant(false) << u"papelera"_s;
        QTest::newRow("sin canal") << true << QVariant() << u"papelera"_s;
        QTest::newRow("fuera del workspace") << false << QVariant(true) << u"guardia"_s;
    }
    void borrar()
    {
        QFETCH(bool, dentro);
        QFETCH(QVariant, respuesta);
        QFETCH(QString, error);
        if (respuesta.isValid())
            _canal.responder(u"trash"_s, respuesta);
        iniciar();
        _canal.llamadas.clear();
        const QString ruta = dentro ? root() + u"/Notas/a.md"_s : _entorno->ruta(u"fuera.md"_s);
        escribirArchivo(ruta);
        const auto r = QCoro::waitFor(_ws->borrar(ruta));
        QVERIFY(QFileInfo::exists(ruta)); // never removed directly
        if (error.isEmpty()) {
            QCOMPARE(r.error, QString());
            QCOMPARE(_canal.llamadas.size(), 1);
            QCOMPARE(_canal.llamadas[0].second.value(u"path"_s).toString(), ruta);
        } else if (error == u"papelera") {
            QCOMPARE(r.error, u"No se pudo mover a la Papelera: "_s + ruta);
        } else {
            QCOMPARE(r.error, u"Moxel solo puede borrar dentro de su workspace ("_s + root() + u")."_s);
            QVERIFY(_canal.llamadas.isEmpty());
        }
    }

    void importarYNombresLibres()
    {
        iniciar();
        QStringList fuentes;
        for (const QString &rel : {u"a/foto.png"_s, u"b/foto.png"_s, u"a/informe"_s, u"b/informe"_s}) {
            escribirArchivo(_entorno->ruta(rel), rel.toUtf8());
            fuentes << _entorno->ruta(rel);
        }
        _canal.responder(u"pickFiles"_s, QVariant(fuentes));
        const auto r = QCoro::waitFor(_ws->importar());
        const QString recibidos = root() + u"/Recibidos/"_s;
        QCOMPARE(r.error, QString());
        QCOMPARE(r.valor,
                 (QStringList{recibidos + u"foto.png"_s, recibidos + u"foto 2.png"_s, recibidos + u"informe"_s,
                              recibidos + u"informe 2"_s}));
        QCOMPARE(leer(recibidos + u"foto 2.png"_s), QByteArray("b/foto.png"));
        QCOMPARE(_canal.llamadas.last().second.value(u"multiple"_s), QVariant(true));
        QVERIFY(nombres(_ws->archivos()).contains(u"informe 2"_s));
        QCOMPARE(_ws->rutaPara(u"foto.png"_s, u"Recibidos"_s), recibidos + u"foto 3.png"_s);
        QCOMPARE(_ws->rutaPara(u"nuevo.md"_s, u"Notas"_s), root() + u"/Notas/nuevo.md"_s);

        // Cancelled, or no channel: nothing imported.
        _canal = CanalFalso();
        QCOMPARE(QCoro::waitFor(_ws->importar()).valor, QStringList());
    }

    void leerTexto()
    {
        iniciar();
        escribirArchivo(_entorno->ruta(u"fuera.txt"_s), u"ñandú"_s.toUtf8());
        QCOMPARE(_ws->leerTexto(_entorno->ruta(u"fuera.txt"_s)).valor, u"ñandú"_s);
        QVERIFY(!_ws->leerTexto(_entorno->ruta(u"no-existe.txt"_s)).ok());
    }

    void listadoLimitado()
    {
        // 30 equal folders of 100 files: 20 are walked (2020 entries), then no folder is
        // entered any more, whatever order the file system gives.
        for (int d = 0; d < 30; ++d) {
            const QString carpeta = _entorno->ruta(u"ws/d%1"_s.arg(d, 2, 10, QChar(u'0')));
            QDir().mkpath(carpeta);
            for (int f = 0; f < 100; ++f)
                QFile(carpeta + u"/f%1.txt"_s.arg(f)).open(QIODevice::WriteOnly);
        }
        const QList<WsFile> lista = WorkspaceService::listar(_entorno->ruta(u"ws"_s));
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
        QFile::link(ws + u"/no-existe"_s, ws + u"/roto"_s);
        QFile::link(_entorno->ruta(), ws + u"/enlace"_s);
        const QList<WsFile> lista = WorkspaceService::listar(ws);
        const QStringList n = nombres(lista);
        for (const QString &fuera : {u".oculto"_s, u"Icon\r"_s, u"Icon"_s, u"roto"_s, u"hondo.txt"_s, u"ws"_s})
            QVERIFY2(!n.contains(fuera), qPrintable(fuera));
        // Depth 4 is listed ("e" inside "d"), depth 5 is not; the link is listed, not followed.
        QVERIFY(n.contains(u"e"_s) && n.contains(u"enlace"_s));
        QCOMPARE(n.size(), 8);
        QCOMPARE(lista.first().name(), u"nuevo.pdf"_s);
        QCOMPARE(lista.first().size, 2);
        QVERIFY(lista.first().inWorkspace);
        QVERIFY(std::is_sorted(lista.begin(), lista.end(), [](auto &a, auto &b) { return a.modified > b.modified; }));
        QVERIFY(WorkspaceService::listar(_entorno->ruta(u"no-existe"_s)).isEmpty());
    }

    void contenidoYRecientes()
    {
        iniciar();
        QFile::remove(root() + u"/Léeme.md"_s);
        QCoro::waitFor(_ws->refrescar());
        QVERIFY(_ws->recientes().isEmpty()); // only folders
        const QDateTime base(QDate(2026, 1, 1), QTime(9, 0));
        for (int i = 0; i < 5; ++i)
            escribirArchivo(root() + u"/Notas/n%1.md"_s.arg(i), "x", base.addDays(i));
        QCoro::waitFor(_ws->refrescar());
        QCOMPARE(nombres(_ws->recientes()), (QStringList{u"n4.md"_s, u"n3.md"_s, u"n2.md"_s}));
        QCOMPARE(_ws->contenidoDe().size(), 5);
        QCOMPARE(nombres(_ws->contenidoDe(root() + u"/Notas"_s)).first(), u"n4.md"_s);
        QCOMPARE(_ws->contenidoDe(root() + u"/Notas"_s).size(), 5);
    }

    void observadorConPausa()
    {
        iniciar();
        // A real change in the root reaches the debounce.
        escribirArchivo(root() + u"/llega.txt"_s);
        QTRY_COMPARE(_reloj.esperas(), QList<qint64>{400});
        QTest::qWait(50); // the rest of the events of that write
        QCOMPARE(_reloj.pendientes(), 1);
        QVERIFY(!nombres(_ws->archivos()).contains(u"llega.txt"_s));

        // Every further event starts the 400 ms again.
        for (int i = 0; i < 3; ++i) {
            _reloj.avanzar(300ms);
            QMetaObject::invokeMethod(_ws.get(), "alCambiar");
        }
        QCOMPARE(_reloj.pendientes(), 1);
        QSignalSpy avisos(_ws.get(), &WorkspaceService::archivosChanged);
        _reloj.avanzar(399ms);
        QCOMPARE(_reloj.pendientes(), 1);
        _reloj.avanzar(1ms);
        QTRY_COMPARE(avisos.size(), 1);
        QVERIFY(nombres(_ws->archivos()).contains(u"llega.txt"_s));

        _ws->dispose();
        QCOMPARE(_reloj.pendientes(), 0);
    }

    void canal()
    {
        iniciar();
        QVERIFY(!QCoro::waitFor(_ws->canal().invocar(u"openPath"_s)).has_value());
        QVERIFY(!QCoro::waitFor(_ws->abrirRuta(u"/x"_s)));
        QVERIFY(!QCoro::waitFor(_ws->revelar(u"/x"_s)).has_value());
        QCOMPARE(QCoro::waitFor(_ws->anclar()), u"error"_s);
        _canal.responder(u"openPath"_s, QVariant(true));
        _canal.responder(u"reveal"_s, QVariant(false));
        _canal.responder(u"addToSidebar"_s, QVariant(u"permiso"_s));
        QVERIFY(QCoro::waitFor(_ws->abrirRuta(u"/x"_s)));
        QCOMPARE(QCoro::waitFor(_ws->revelar(u"/x"_s)), std::optional<bool>(false));
        QCOMPARE(QCoro::waitFor(_ws->anclar()), u"permiso"_s);
        QCOMPARE(_canal.llamadas.last().second.value(u"path"_s).toString(), root());

        // The forms QML calls: not waited for; the pin's answer comes with a signal.
        QSignalSpy anclado(_ws.get(), &WorkspaceService::anclado);
        _ws->anclarEnFinder();
        QTRY_COMPARE(anclado.size(), 1);
        QCOMPARE(anclado.first().first().toString(), u"permiso"_s);
        _canal.llamadas.clear();
        _ws->abrir(u"/y"_s);
        QCOMPARE(_canal.llamadas.size(), 1);
        QCOMPARE(_canal.llamadas[0].second.value(u"path"_s).toString(), u"/y"_s);

        CanalRoto roto;
        WorkspaceService conRoto(_prefs.get(), roto, _runner, _reloj);
        QTest::ignoreMessage(QtDebugMsg, "WS canal trash: roto");
        QVERIFY(!QCoro::waitFor(conRoto.canal().invocar(u"trash"_s)).has_value());
    }
};

QTEST_GUILESS_MAIN(TestWorkspaceService)
#include "test_workspace_service.moc"
