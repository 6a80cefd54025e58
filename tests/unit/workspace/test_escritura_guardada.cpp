/*
 * Checks the path rules of ws_rutas on plain strings, then writes, renames, deletes, imports and
 * reads real files through EscrituraGuardada. The disk tests need iniciar(), or their own nuevo()
 * and init(), before escritura(), which goes through _ws. The native side is replaced by _canal,
 * which answers by method name and records each call in llamadas. Tests that examine the whole
 * record clear it after the workspace has started, so that only the calls of the operation under
 * test remain.
 */
#include "workspace/escritura_guardada.h"
#include "workspace/rutas.h"
#include "workspace_prueba.h"

#include "archivos_prueba.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using archivos_prueba::escribirArchivo;
using archivos_prueba::leer;
using archivos_prueba::nombres;

// The path guard and every change the app makes on disk, through a workspace that
// has been initialised in a temporary home.
class TestEscrituraGuardada : public WorkspacePrueba
{
    Q_OBJECT

    EscrituraGuardada &escritura() { return _ws->escritura(); }
    // Without an available workspace the write tests would fail for the wrong reason, so this is
    // checked here. The QVERIFY ends only this helper, not the test that called it.
    void iniciar()
    {
        _ws = nuevo();
        QCoro::waitFor(_ws->init());
        QVERIFY(_ws->disponible());
    }

private Q_SLOTS:
    void init() { preparar(); }
    void cleanup() { limpiar(); }

    // Here inside means strictly below the root. Each row gives the two paths as text and the
    // separator and case rules to apply, so Windows rules are tested on whatever system runs the
    // tests.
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
        // Sharing the leading text is not enough: after /root/ws the next character has to be a
        // separator, and here it is a hyphen.
        QTest::newRow("linux: prefijo engañoso") << ws << u"/root/ws-evil/x"_s << false << false;
        QTest::newRow("linux: sale por ..") << ws << u"/root/ws/../x"_s << false << false;
        // Only the resolved end counts, not the way there. Notas and ws are removed by the two ..
        // steps, then ws is entered again, which leaves /root/ws/a.
        QTest::newRow("linux: sale y vuelve") << ws << u"/root/ws/Notas/../../ws/a"_s << false << true;
        // The three .. steps remove a, ws and root in turn, so the path resolves to /etc/passwd.
        QTest::newRow("linux: sale hondo") << ws << u"/root/ws/a/../../../etc/passwd"_s << false << false;
        // At the top of the disk .. has nothing left to remove and is dropped, so this is
        // /root/ws/a.
        QTest::newRow("linux: .. sobre la raíz del disco") << ws << u"/../../root/ws/a"_s << false << true;
        QTest::newRow("linux: punto") << ws << u"/root/ws/./a"_s << false << true;
        QTest::newRow("linux: barras dobles") << ws << u"//root//ws//a"_s << false << true;
        QTest::newRow("linux: mayúsculas cuentan") << ws << u"/root/WS/a"_s << false << false;
        // On Linux a backslash is an ordinary character in a name. The second component is
        // therefore the single name ws\..\..\x, a sibling of ws, and no .. is resolved.
        QTest::newRow("linux: la barra invertida es un nombre") << ws << u"/root/ws\\..\\..\\x"_s << false << false;
        QTest::newRow("linux: nombre con barra invertida") << ws << u"/root/ws/a\\b"_s << false << true;
        QTest::newRow("linux: relativa") << ws << u"ws/a"_s << false << false;
        // An empty root contains nothing. Treating it as a prefix of every path would open the
        // whole disk.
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
        // Without a separator after the colon, Windows resolves the path from the current folder
        // of drive C, so it names no fixed place and is refused.
        QTest::newRow("win: relativa a la unidad") << win << u"C:Users\\ana\\Moxel\\a"_s << true << false;
        QTest::newRow("win: sin unidad") << win << u"\\Users\\ana\\Moxel\\a"_s << true << false;
        QTest::newRow("win: prefijo largo") << win << u"\\\\?\\C:\\Users\\ana\\Moxel\\a"_s << true << true;
        QTest::newRow("win: recurso de red") << u"\\\\srv\\share\\Moxel"_s << u"//SRV/share/moxel/a"_s << true << true;
        QTest::newRow("win: otro recurso")
            << u"\\\\srv\\share\\Moxel"_s << u"\\\\srv\\otro\\Moxel\\a"_s << true << false;
        // The long form of a network path puts UNC where the second pair of backslashes would be,
        // so \\?\UNC\srv\share and \\srv\share name the same share.
        QTest::newRow("win: red con prefijo largo")
            << u"\\\\srv\\share\\Moxel"_s << u"\\\\?\\UNC\\srv\\share\\Moxel\\a"_s << true << true;
        // Only ASCII letters fold, as the text of the rule says.
        QTest::newRow("win: Ñ no se pliega")
            << u"C:\\Users\\Ñu\\Moxel"_s << u"C:\\Users\\ñu\\Moxel\\a"_s << true << false;

        // These 3000 levels make 6000 characters, well past usual path limits. The rule works on
        // text, so length must change neither the result nor the ability to finish.
        const QString hondo = u"a/"_s.repeated(3000);
        QTest::newRow("ruta muy larga") << ws << ws + u'/' + hondo + u"f.txt"_s << false << true;
        // The first 3000 .. steps cancel the 3000 folders and the last one leaves ws, which gives
        // /root/x.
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

    // Each relativa is glued straight onto root(), without a separator in between. That is how
    // -evil/x.txt becomes a sibling folder whose name starts like the workspace, and how the empty
    // row means the root itself.
    void escribir_data()
    {
        QTest::addColumn<QString>("relativa");
        QTest::addColumn<bool>("permitido");
        QTest::newRow("en Notas") << u"/Notas/a.md"_s << true;
        // Neither folder exists beforehand, so writing has to create the missing parents.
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
        // The link sits in the workspace and points to a folder outside it. By its text
        // enlace/x.txt is inside, so refusing it takes looking at where the link really leads.
        QFile::link(_entorno->ruta(u"afuera"_s), root() + u"/enlace"_s);
        const QString ruta = root() + relativa;
        const auto r = QCoro::waitFor(escritura().escribirTexto(ruta, u"¡hola!"_s));
        if (permitido) {
            QCOMPARE(r.error, QString());
            QCOMPARE(r.valor, ruta);
            QCOMPARE(leer(ruta), u"¡hola!"_s.toUtf8());
            // The list of files must show the new one as soon as the write has finished, with no
            // separate refresh.
            QVERIFY(nombres(_ws->archivos()).contains(QFileInfo(ruta).fileName()));
        } else {
            QCOMPARE(r.error, u"Moxel solo puede escribir dentro de su workspace ("_s + root() + u")."_s);
            // In the root row the path does exist, as a folder, hence the second condition.
            // cleanPath resolves the .. so that the place really aimed at is examined.
            QVERIFY(!QFileInfo::exists(QDir::cleanPath(ruta)) || QFileInfo(ruta).isDir());
            // Looks at the far end of the link, where a write that followed it would have left the
            // file.
            QVERIFY(!QFileInfo::exists(_entorno->ruta(u"afuera/x.txt"_s)));
        }
    }

    void renombrar_data()
    {
        QTest::addColumn<QString>("nuevo");
        QTest::addColumn<QString>("error"); // "guardia", "existe" or empty
        QTest::newRow("en su sitio") << u"b.md"_s << QString();
        // The new name is resolved from the folder of the old file, so from Notas this reaches
        // Ideas, still inside. One more .. in the next row leaves the workspace.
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
        const auto r = QCoro::waitFor(escritura().renombrar(viejo, nuevo));
        // Not normalised: for ../Ideas/b.md the result is expected to keep the text
        // Notas/../Ideas/b.md, and the comparison with r.valor depends on that.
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
            // A refused rename must leave both files as they were, above all otro.md, whose
            // content a silent overwrite would lose.
            QCOMPARE(leer(viejo), QByteArray("a"));
            QCOMPARE(leer(root() + u"/Notas/otro.md"_s), QByteArray("otro"));
        }
    }

    // A folder goes through the same call as a file, and its contents must move with it.
    void renombrarCarpeta()
    {
        iniciar();
        escribirArchivo(root() + u"/Ideas/dentro.txt"_s);
        const auto r = QCoro::waitFor(escritura().renombrar(root() + u"/Ideas"_s, u"Ocurrencias"_s));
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
        // An invalid QVariant means that no answer is registered for trash. The result must be the
        // same error as a refusal, not a success.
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
        // Drops what was recorded while starting, so that the count of one and the empty list
        // below speak of borrar() alone.
        _canal.llamadas.clear();
        const QString ruta = dentro ? root() + u"/Notas/a.md"_s : _entorno->ruta(u"fuera.md"_s);
        escribirArchivo(ruta);
        const auto r = QCoro::waitFor(escritura().borrar(ruta));
        // The fake channel only records the request and moves nothing, so the file must still be
        // there even when the deletion succeeds.
        QVERIFY(QFileInfo::exists(ruta)); // never removed directly
        if (error.isEmpty()) {
            QCOMPARE(r.error, QString());
            QCOMPARE(_canal.llamadas.size(), 1);
            QCOMPARE(_canal.llamadas[0].second.value(u"path"_s).toString(), ruta);
        } else if (error == u"papelera") {
            QCOMPARE(r.error, u"No se pudo mover a la Papelera: "_s + ruta);
        } else {
            QCOMPARE(r.error, u"Moxel solo puede borrar dentro de su workspace ("_s + root() + u")."_s);
            // The guard has to decide before the channel is called. The registered answer is true,
            // so a request that got through would be accepted.
            QVERIFY(_canal.llamadas.isEmpty());
        }
    }

    // The form the user's system writes: what the native channel gets and what is shown or copied.
    void nativa_data()
    {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<bool>("windows");
        QTest::addColumn<QString>("nativa");
        QTest::newRow("letra de unidad") << u"C:/Users/Ana María/Moxel/nota año.txt"_s << true
                                         << u"C:\\Users\\Ana María\\Moxel\\nota año.txt"_s;
        QTest::newRow("raíz de unidad") << u"C:/"_s << true << u"C:\\"_s;
        QTest::newRow("recurso de red") << u"//servidor/compartida/Moxel/a b.docx"_s << true
                                        << u"\\\\servidor\\compartida\\Moxel\\a b.docx"_s;
        QTest::newRow("ruta larga") << u"//?/C:/Moxel/x.md"_s << true << u"\\\\?\\C:\\Moxel\\x.md"_s;
        QTest::newRow("ya nativa") << u"C:\\Moxel\\x.md"_s << true << u"C:\\Moxel\\x.md"_s;
        QTest::newRow("mezclada") << u"C:\\Users/Ana/Moxel"_s << true << u"C:\\Users\\Ana\\Moxel"_s;
        QTest::newRow("linux") << u"/home/ana/Moxel/a b.md"_s << false << u"/home/ana/Moxel/a b.md"_s;
        // A backslash is part of the name here. Converting it would point to another file, so with
        // windows off the text must come back unchanged.
        QTest::newRow("barra invertida en un nombre de linux")
            << u"/home/ana/a\\b.md"_s << false << u"/home/ana/a\\b.md"_s;
    }
    void nativa()
    {
        QFETCH(QString, ruta);
        QFETCH(bool, windows);
        QFETCH(QString, nativa);
        QCOMPARE(ws_rutas::nativa(ruta, windows), nativa);
    }

    // On Windows every path reaches the native channel with the system's separators.
    void canalConRutasNativas()
    {
        // Takes the Windows branch on any host. root() and the file on disk keep forward slashes,
        // and only what is handed to the channel is converted.
        _ws = nuevo(Plataforma::Windows);
        QCoro::waitFor(_ws->init());
        const QString ruta = root() + u"/Notas/a b.md"_s;
        escribirArchivo(ruta);
        _canal.llamadas.clear();
        _canal.responder(u"trash"_s, true);
        QCoro::waitFor(_ws->abrirRuta(ruta));
        QCoro::waitFor(_ws->revelar(ruta));
        QCoro::waitFor(_ws->anclar());
        QCoro::waitFor(escritura().borrar(ruta));
        const QString esperada = QString(ruta).replace(u'/', u'\\');
        const QString raiz = QString(root()).replace(u'/', u'\\');
        QStringList vistas;
        for (const auto &l : _canal.llamadas)
            vistas << l.first + u' ' + l.second.value(u"path"_s).toString();
        // Compares method, path and order in one go, so an extra call, a missing one or a path
        // left with forward slashes fails the test. anclar() takes no path and sends the root.
        QCOMPARE(vistas,
                 (QStringList{u"openPath "_s + esperada, u"reveal "_s + esperada, u"addToSidebar "_s + raiz,
                              u"trash "_s + esperada}));
    }

    void importarYNombresLibres()
    {
        iniciar();
        QStringList fuentes;
        // Two pairs with equal names from different folders, to force collisions. Each file holds
        // its own relative path, so its content later tells which source it was copied from.
        for (const QString &rel : {u"a/foto.png"_s, u"b/foto.png"_s, u"a/informe"_s, u"b/informe"_s}) {
            escribirArchivo(_entorno->ruta(rel), rel.toUtf8());
            fuentes << _entorno->ruta(rel);
        }
        _canal.responder(u"pickFiles"_s, QVariant(fuentes));
        const auto r = QCoro::waitFor(escritura().importar());
        const QString recibidos = root() + u"/Recibidos/"_s;
        QCOMPARE(r.error, QString());
        // The results follow the order of the picked files. The number goes before the extension,
        // foto 2.png, or at the end when there is none, informe 2.
        QCOMPARE(r.valor,
                 (QStringList{recibidos + u"foto.png"_s, recibidos + u"foto 2.png"_s, recibidos + u"informe"_s,
                              recibidos + u"informe 2"_s}));
        QCOMPARE(leer(recibidos + u"foto 2.png"_s), QByteArray("b/foto.png"));
        QCOMPARE(_canal.llamadas.last().second.value(u"multiple"_s), QVariant(true));
        QVERIFY(nombres(_ws->archivos()).contains(u"informe 2"_s));
        // foto.png and foto 2.png are taken by now, so the next free name has a 3. A name with no
        // clash is returned without a number.
        QCOMPARE(escritura().rutaPara(u"foto.png"_s, u"Recibidos"_s), recibidos + u"foto 3.png"_s);
        QCOMPARE(escritura().rutaPara(u"nuevo.md"_s, u"Notas"_s), root() + u"/Notas/nuevo.md"_s);

        // Cancelled, or no channel: nothing imported.
        _canal = CanalFalso();
        QCOMPARE(QCoro::waitFor(escritura().importar()).valor, QStringList());
    }

    void leerTexto()
    {
        iniciar();
        escribirArchivo(_entorno->ruta(u"fuera.txt"_s), u"ñandú"_s.toUtf8());
        // Reading is not bound to the workspace as writing is: this file lies outside it and its
        // text is still returned.
        QCOMPARE(escritura().leerTexto(_entorno->ruta(u"fuera.txt"_s)).valor, u"ñandú"_s);
        QVERIFY(!escritura().leerTexto(_entorno->ruta(u"no-existe.txt"_s)).ok());
    }
};

QTEST_GUILESS_MAIN(TestEscrituraGuardada)
#include "test_escritura_guardada.moc"
