/*
 * Checks the search for files by name, with the external index programs replaced by a fake runner
 * that records each call and answers through its `responder`. Before each row init() resets the
 * fixture; most tests then call iniciar() for a platform, set the answers, search, and compare
 * both the files returned and the calls recorded. The Windows cases look closely at the PowerShell
 * script and the query inside it. The Linux ones cover the index programs, the choice between
 * them, and the folder walk that takes over when none can run. The remaining tests call pure
 * helpers directly.
 */
#include "workspace/busqueda_linux.h"
#include "workspace/indice_windows.h"
#include "workspace_prueba.h"

#include "archivos_prueba.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using archivos_prueba::escribirArchivo;
using archivos_prueba::leer;
using archivos_prueba::nombres;

namespace {

// An empty file, dated `cuando` when it is valid.
void crear(const QString &ruta, const QDateTime &cuando = QDateTime()) { escribirArchivo(ruta, QByteArray(), cuando); }

// PowerShell accepts the typographic quotes U+2018 to U+201B as equals of the straight apostrophe,
// so a literal opened with one form can be closed by another.
bool esComilla(QChar c) { return c == u'\'' || (c.unicode() >= 0x2018 && c.unicode() <= 0x201B); }

// The single-quoted literals of a script as PowerShell's tokenizer reads them (a pair
// of quote characters stands for the second one), and the script with each literal
// replaced by "L": what is left is all the code that runs.
std::pair<QStringList, QString> literales(const QString &script, bool comoPowerShell)
{
    // Worked example: `f 'it''s' + 'b'` gives the literals "it's" and "b", and the code `f L + L`.
    QStringList lits;
    QString codigo;
    for (qsizetype i = 0; i < script.size(); ++i) {
        // With comoPowerShell false just the straight apostrophe is a quote, which is how the SQL
        // inside the script is read.
        const auto abre = [&](QChar c) { return comoPowerShell ? esComilla(c) : c == u'\''; };
        if (!abre(script[i])) {
            codigo += script[i];
            continue;
        }
        QString lit;
        // The first ++i steps over the opening quote. The loop ends with i on the closing one,
        // which the outer ++i then passes; an unclosed literal runs to the end and is still
        // recorded.
        for (++i; i < script.size(); ++i) {
            if (abre(script[i])) {
                if (i + 1 < script.size() && abre(script[i + 1])) {
                    lit += script[++i];
                    continue;
                }
                break;
            }
            lit += script[i];
        }
        lits << lit;
        codigo += u'L';
    }
    return {lits, codigo};
}

// The answer of a program that started and finished in time. Lines are joined with CRLF, so the
// reader has to cope with the CR as well; an empty list means it ran and found nothing, which
// differs from noArranca().
ResultadoProceso salida(const QStringList &lineas, int codigo = 0)
{
    return {true, false, codigo, lineas.join(u"\r\n"_s).toUtf8(), {}};
}

// The first flag is false: the program could not be started. On Linux this is what moves the
// search on to the next program or to the folder walk.
ResultadoProceso noArranca() { return {false, false, -1, {}, {}}; }

} // namespace

// The runner, the environment and the workspace under test are inherited; this class adds the
// search hooks and canned answers by root. The helpers buscar() and iniciar() wait for the
// coroutines, so the tests read as plain sequential code.
class TestBusqueda : public WorkspacePrueba
{
    Q_OBJECT

    QMap<QString, ResultadoProceso> _porRaiz; // answers of the index, by root
    QStringList _instalados; // the index programs found on PATH

    QString home(const QString &rel = {}) const { return _entorno->ruta(rel); }
    // Call this before anything that uses `_ws`. It replaces the drive check, the volume folders
    // and the program lookup before the workspace's init(), so the search roots and installed
    // programs do not depend on the machine running the test.
    void iniciar(Plataforma p)
    {
        _ws = nuevo(p);
        _ws->busqueda().usuario().setExisteUnidad([](const QString &u) { return u == u"D:\\" || u == u"E:\\"; });
        _ws->busqueda().usuario().setBasesDeVolumenes({});
        // The lambda reads `_instalados` at each lookup instead of copying it; the tests that
        // change the list still do so before calling iniciar().
        _ws->busqueda().setBuscarPrograma(
            [this](const QString &p) { return _instalados.contains(p) ? u"/usr/bin/"_s + p : QString(); });
        QCoro::waitFor(_ws->init());
    }
    QList<WsFile> buscar(const QString &texto, WsScope alcance = WsScope::Maquina)
    {
        return QCoro::waitFor(_ws->busqueda().buscar(texto, alcance));
    }
    // Index 2 is the script, after -NoProfile and -Command. value() gives an empty string when a
    // call has fewer arguments, where operator[] would fail.
    QStringList scripts() const
    {
        QStringList r;
        for (const auto &ll : _runner.llamadas)
            r << ll.args.value(2);
        return r;
    }

private Q_SLOTS:
    // Qt Test runs this before each data row as well as each test, so answers and recorded calls
    // do not leak from one row to the next.
    void init()
    {
        preparar();
        _porRaiz.clear();
        _instalados = {u"localsearch"_s, u"tracker3"_s};
        _runner.responder = [this](const RunnerFalso::Llamada &ll) {
            for (auto it = _porRaiz.cbegin(); it != _porRaiz.cend(); ++it) {
                // The root is looked for as the script spells it, with forward slashes. The two
                // closing quotes anchor the match, so C:\Users does not answer for C:\Users\ana. A
                // call that matches no root gets an empty, successful answer.
                if (ll.args.value(2).contains(u"file:"_s + QString(it.key()).replace(u'\\', u'/') + u"''"_s))
                    return it.value();
            }
            return salida({});
        };
    }
    void cleanup() { limpiar(); }

    void raizDeLaPalabra_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("raiz");
        // The expected roots fit 70% of the length, rounded up: 7 letters give 4.9, so 5 are kept;
        // 11 give 7.7, so 8. Words of four letters and phrases give an empty string, which means
        // there is nothing shorter to try.
        QTest::newRow("5 letras") << u"casas"_s << u"casa"_s;
        QTest::newRow("6 letras") << u"perros"_s << u"perro"_s;
        QTest::newRow("7 letras") << u"informe"_s << u"infor"_s;
        QTest::newRow("10 letras") << u"murciélago"_s << u"murciél"_s;
        QTest::newRow("11 letras") << u"presupuesto"_s << u"presupue"_s;
        QTest::newRow("4 letras") << u"casa"_s << QString();
        QTest::newRow("con blancos alrededor") << u"  informe \n"_s << u"infor"_s;
        QTest::newRow("frase") << u"informe final"_s << QString();
        QTest::newRow("vacío") << QString() << QString();
    }
    void raizDeLaPalabra()
    {
        QFETCH(QString, texto);
        QFETCH(QString, raiz);
        QCOMPARE(BusquedaDeArchivos::raizDeLaPalabra(texto), raiz);
    }

    void guionExacto()
    {
        // The script is pinned character by character. SQL quotes appear doubled because the query
        // sits inside a PowerShell literal. Paths are written as UTF-8 bytes straight to the
        // output stream, each ended by character 10, so accents do not depend on the console's
        // code page. The loop stops at 200 rows.
        const QString esperado =
            uR"($o = [Console]::OpenStandardOutput(); $u = New-Object System.Text.UTF8Encoding $false; )"
            uR"($c = New-Object -ComObject ADODB.Connection; )"
            uR"($c.Open('Provider=Search.CollatorDSO;Extended Properties=''Application=Windows'';'); )"
            uR"($r = New-Object -ComObject ADODB.Recordset; )"
            uR"($r.Open('SELECT System.ItemPathDisplay FROM SystemIndex WHERE System.FileName LIKE ''%informe%'' )"
            uR"(AND SCOPE = ''file:C:/Users/ana''', $c); $n = 0; while (-not $r.EOF -and $n -lt 200) { )"
            uR"($b = $u.GetBytes([string]$r.Fields.Item(0).Value + [char]10); $o.Write($b, 0, $b.Length); )"
            uR"($r.MoveNext(); $n++ }; $o.Flush(); $r.Close(); $c.Close())"_s;
        QCOMPARE(ws_indice::script(u"C:\\Users\\ana"_s, u"informe"_s, false), esperado);
        // The script travels as a single argument; scripts() and the default responder rely on it
        // being the third.
        QCOMPARE(ws_indice::argumentos(u"C:\\Users\\ana"_s, u"informe"_s, false),
                 (QStringList{u"-NoProfile"_s, u"-Command"_s, esperado}));
        // The last argument restricts the query to folders. A drive root keeps its final slash in
        // SCOPE.
        QCOMPARE(ws_indice::consulta(u"D:\\"_s, u"fotos"_s, true),
                 u"SELECT System.ItemPathDisplay FROM SystemIndex WHERE System.FileName LIKE '%fotos%' "
                 u"AND System.ItemType = 'Directory' AND SCOPE = 'file:D:/'"_s);
    }

    void textoHostil_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("raiz");
        QTest::newRow("apóstrofo") << u"o'brien"_s << u"C:\\Users\\ana"_s;
        QTest::newRow("cierra y ejecuta") << u"'); Remove-Item C:\\ -Recurse; ('"_s << u"C:\\Users\\ana"_s;
        QTest::newRow("dólar") << u"$(Remove-Item C:\\) ${env:USERPROFILE} $x"_s << u"C:\\Users\\ana"_s;
        QTest::newRow("acento grave") << u"`whoami` `n"_s << u"C:\\Users\\ana"_s;
        QTest::newRow("comillas dobles") << u"\"informe\" \"\"\""_s << u"C:\\Users\\ana"_s;
        QTest::newRow("punto y coma") << u"a;b; exit 1"_s << u"C:\\Users\\ana"_s;
        QTest::newRow("porcentaje y guion bajo") << u"50%_off"_s << u"C:\\Users\\ana"_s;
        // Each of these quote forms ends a literal in PowerShell, so doubling the straight
        // apostrophe alone would not keep this text inside.
        QTest::newRow("comillas tipográficas") << u"‘hola’ ‚x‛ ’); calc; (’"_s << u"C:\\Users\\ana"_s;
        QTest::newRow("sql") << u"x'' OR 1=1 --"_s << u"C:\\Users\\ana"_s;
        QTest::newRow("raíz con apóstrofo") << u"informe"_s << u"D:\\O'Brien's\\"_s;
    }
    void textoHostil()
    {
        QFETCH(QString, texto);
        QFETCH(QString, raiz);
        // Quoting happens twice, first for SQL and then for PowerShell: o'brien becomes o''brien
        // in the query and o''''brien in the script. The checks below undo the two layers in
        // reverse order.
        const QString script = ws_indice::script(raiz, texto, false);
        // All code outside the literals is the fixed template: the text added none.
        const auto [lits, codigo] = literales(script, true);
        // The reference is a script built from harmless values; equal code on both sides means the
        // text and the root changed nothing but the contents of literals.
        QCOMPARE(codigo, literales(ws_indice::script(u"C:\\"_s, u"x"_s, false), true).second);
        // One literal is the connection string, the other the query.
        QCOMPARE(lits.size(), 2);
        QCOMPARE(lits[1], ws_indice::consulta(raiz, texto, false));
        // Inside the query the text is one SQL literal, unchanged.
        const auto [sql, resto] = literales(lits[1], false);
        // The percent sign and the underscore are not escaped, so they keep acting as LIKE
        // wildcards when the user types them.
        QCOMPARE(sql, (QStringList{u'%' + texto + u'%', u"file:"_s + QString(raiz).replace(u'\\', u'/')}));
        QVERIFY(!resto.contains(u"OR 1=1"_s));
    }

    void textoEnBlanco_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<WsScope>("alcance");
        QTest::newRow("vacío, máquina") << QString() << WsScope::Maquina;
        QTest::newRow("blancos, máquina") << u"  \t "_s << WsScope::Maquina;
        QTest::newRow("blancos, workspace") << u"   "_s << WsScope::Workspace;
    }
    // Blank text has to be caught before a query is built: its pattern would be `%%`, which
    // matches every name. Hence the check that no program was called.
    void textoEnBlanco()
    {
        QFETCH(QString, texto);
        QFETCH(WsScope, alcance);
        iniciar(Plataforma::Windows);
        QVERIFY(buscar(texto, alcance).isEmpty());
        QVERIFY(_runner.llamadas.isEmpty());
    }

    void raicesEnOrden()
    {
        iniciar(Plataforma::Windows);
        // The home folder comes first and the drives follow in letter order. This order matters
        // because it decides whose files fill the result limit.
        QCOMPARE(_ws->busqueda().usuario().raicesDeBusqueda(), (QStringList{home(), u"D:\\"_s, u"E:\\"_s}));
        // The blanks around the word must be gone by the time the query is built, as the expected
        // arguments below use the bare word.
        buscar(u" informe "_s);
        QCOMPARE(_runner.llamadas.size(), 3);
        const QStringList raices = {home(), u"D:\\"_s, u"E:\\"_s};
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(_runner.llamadas[i].programa, u"powershell"_s);
            QCOMPARE(_runner.llamadas[i].args, ws_indice::argumentos(raices[i], u"informe"_s, false));
        }
    }

    void topeYRecientesPrimero()
    {
        iniciar(Plataforma::Windows);
        const QDateTime base(QDate(2025, 3, 1), QTime(8, 0));
        QStringList viejos, nuevos, mas;
        for (int i = 0; i < 150; ++i) {
            viejos << home(u"Documentos/viejo%1.txt"_s.arg(i));
            // One second between files gives each a distinct date within its group, so the first
            // and last results are predictable.
            crear(viejos.last(), base.addSecs(i));
            nuevos << home(u"Datos/nuevo%1.txt"_s.arg(i));
            crear(nuevos.last(), base.addDays(10).addSecs(i));
        }
        for (int i = 0; i < 50; ++i) {
            mas << home(u"Mas/mas%1.txt"_s.arg(i));
            crear(mas.last(), base.addDays(20));
        }
        _porRaiz[home()] = salida(viejos);
        _porRaiz[u"D:\\"_s] = salida(nuevos);
        _porRaiz[u"E:\\"_s] = salida(mas);
        // The limit is applied before sorting. Home gives its 150 files, D adds nuevo0 to nuevo49
        // to reach 200, and E is left out although its files are the newest. Sorting those 200 by
        // date then puts nuevo49 first and viejo0 last.
        const QList<WsFile> r = buscar(u"txt"_s);
        QCOMPARE(r.size(), 200);
        // Once 200 are gathered the last root still runs, and adds nothing.
        QCOMPARE(_runner.llamadas.size(), 3);
        // Counted in the order the roots answered: the newest files of E came too late.
        QCOMPARE(r.first().name(), u"nuevo49.txt"_s);
        QCOMPARE(r.last().name(), u"viejo0.txt"_s);
        // The comparison is strict, so files with equal dates may stand in either order.
        QVERIFY(std::is_sorted(r.begin(), r.end(), [](auto &a, auto &b) { return a.modified > b.modified; }));
    }

    void soloDocumentosDelUsuario()
    {
        iniciar(Plataforma::Windows);
        const QStringList buenos = {home(u"Documentos/informe.pdf"_s), home(u"Moxel/Notas/informe.md"_s),
                                    home(u"Documentos/Informes"_s)};
        // The index may return any of these, and the search must drop them: a hidden folder, a
        // hidden file, a dependency folder, a source file within a project, and two names that are
        // not documents.
        const QStringList malos = {home(u".oculta/informe.pdf"_s),       home(u"Documentos/.informe.pdf"_s),
                                   home(u"node_modules/x/informe.js"_s), home(u"app/src/informe.ts"_s),
                                   home(u"Documentos/informe.sqlite"_s), home(u"Documentos/Icon"_s)};
        // The third good entry is a folder, so it is left out here and made with mkpath below.
        for (const QString &r : buenos.mid(0, 2) + malos)
            crear(r);
        QDir().mkpath(buenos.last());
        // This file is what marks `app` as a project, which rules out app/src/informe.ts.
        crear(home(u"app/package.json"_s));
        // The extra lines cover a path that does not exist, a blank line and a path outside the
        // home folder.
        _porRaiz[home()] = salida(buenos + malos + QStringList{home(u"no/existe.pdf"_s), u"   "_s, u"C:\\x.pdf"_s});
        _porRaiz[u"D:\\"_s] = salida({home(u"Documentos/informe.pdf"_s)}, 1); // failed: dropped
        _porRaiz[u"E:\\"_s] = {true, true, -1, home(u"Documentos/informe.pdf"_s).toUtf8(), {}}; // timed out
        const QList<WsFile> r = buscar(u"informe"_s);
        QStringList rutas;
        for (const WsFile &f : r)
            rutas << f.path;
        // Compared as sets because these files were created without a fixed date, so their order
        // by date is not determined.
        QCOMPARE(QSet<QString>(rutas.begin(), rutas.end()), QSet<QString>(buenos.begin(), buenos.end()));
        for (const WsFile &f : r) {
            QCOMPARE(f.inWorkspace, f.path.contains(u"/Moxel/"_s));
            QCOMPARE(f.isDir, f.name() == u"Informes");
        }
    }

    void tolerante_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("conHallazgo"); // the word the index knows
        QTest::addColumn<bool>("soloCarpetas"); // the `sirve` of the caller
        QTest::addColumn<QStringList>("buscados");
        QTest::addColumn<int>("hallados");
        QTest::newRow("halla a la primera")
            << u"presupuesto"_s << u"presupuesto"_s << false << QStringList{u"presupuesto"_s} << 1;
        // The first search finds nothing, so the word is cut from 12 letters to 9 and asked once
        // more.
        QTest::newRow("reintenta acortada")
            << u"presupuestos"_s << u"presupues"_s << false << QStringList{u"presupuestos"_s, u"presupues"_s} << 1;
        // The index would answer to the shorter "presupu", but a phrase has no shortened form, so
        // there is no second call.
        QTest::newRow("frase sin reintento")
            << u"mi presupuesto"_s << u"presupu"_s << false << QStringList{u"mi presupuesto"_s} << 0;
        QTest::newRow("palabra corta sin reintento") << u"plan"_s << u"pla"_s << false << QStringList{u"plan"_s} << 0;
        // The file found is not a folder, so the caller's filter rejects it and the first search
        // counts as empty. The second asks for "presupue", which this index does not know.
        QTest::newRow("nada sirve: reintenta")
            << u"presupuesto"_s << u"presupuesto"_s << true << QStringList{u"presupuesto"_s, u"presupue"_s} << 0;
    }
    void tolerante()
    {
        QFETCH(QString, texto);
        QFETCH(QString, conHallazgo);
        QFETCH(bool, soloCarpetas);
        QFETCH(QStringList, buscados);
        QFETCH(int, hallados);
        iniciar(Plataforma::Windows);
        // Without drives the home folder is the one root left, so each attempt yields exactly one
        // script.
        _ws->busqueda().usuario().setExisteUnidad({});
        crear(home(u"Documentos/presupuesto.xlsx"_s));
        _runner.responder = [&](const RunnerFalso::Llamada &ll) {
            // The percent signs and quotes make the match cover the whole pattern: an index that
            // knows "presupuesto" does not answer to "presupue".
            const bool conoce = ll.args.value(2).contains(u"''%"_s + conHallazgo + u"%''"_s);
            return salida(conoce ? QStringList{home(u"Documentos/presupuesto.xlsx"_s)} : QStringList());
        };
        const auto sirve = [soloCarpetas](const WsFile &f) { return !soloCarpetas || f.isDir; };
        const QList<WsFile> r = QCoro::waitFor(_ws->busqueda().buscarTolerante(texto, sirve));
        QCOMPARE(r.size(), hallados);
        QStringList esperados;
        for (const QString &b : buscados)
            esperados << ws_indice::script(home(), b, false);
        QCOMPARE(scripts(), esperados);
    }

    void espacioDeTrabajo()
    {
        iniciar(Plataforma::Linux);
        QCoro::waitFor(_ws->escritura().escribirTexto(_ws->root() + u"/Notas/Reunión INFORME.md"_s, u"x"_s));
        QCoro::waitFor(_ws->escritura().escribirTexto(_ws->root() + u"/Informes/a.txt"_s, u"x"_s));
        // A workspace search filters the list of files already held by the workspace and starts no
        // program. It ignores case and looks at the name alone: Informes/a.txt is not a result,
        // although its folder is.
        const QList<WsFile> r = buscar(u"  informe "_s, WsScope::Workspace);
        const QStringList n = nombres(r);
        QCOMPARE(QSet<QString>(n.begin(), n.end()), (QSet<QString>{u"Reunión INFORME.md"_s, u"Informes"_s}));
        QCOMPARE(r, BusquedaDeArchivos::filtrar(_ws->archivos(), u"informe"_s));
        QVERIFY(_runner.llamadas.isEmpty());
    }

    void indiceDeLinux_data()
    {
        QTest::addColumn<bool>("hayLocalsearch");
        QTest::addColumn<QStringList>("instalados");
        // The three rows are: the preferred program works; it is found but does not start; it is
        // not on PATH at all.
        QTest::newRow("localsearch") << true << QStringList{u"localsearch"_s, u"tracker3"_s};
        QTest::newRow("tracker3") << false << QStringList{u"localsearch"_s, u"tracker3"_s};
        QTest::newRow("only tracker3 installed") << false << QStringList{u"tracker3"_s};
    }
    void indiceDeLinux()
    {
        QFETCH(bool, hayLocalsearch);
        QFETCH(QStringList, instalados);
        _instalados = instalados;
        iniciar(Plataforma::Linux);
        crear(home(u"Documentos/informe final.pdf"_s));
        // This name contains the word but is missing from the index's answer. If it turned up, the
        // folder walk would have run in spite of a working index.
        crear(home(u"Documentos/habla-de-informes-por-dentro.pdf"_s));
        crear(home(u"Documentos/otro.pdf"_s));
        // The answer mixes a heading, indented file URIs and blank lines. One path is
        // percent-encoded (its space becomes %20) and the other is raw. otro.pdf is listed by the
        // index but lacks the word in its name, so it must be dropped.
        const QByteArray lista = "Files:\n  file://"
            + QUrl::toPercentEncoding(home(u"Documentos/informe final.pdf"_s), "/") + "\n  file://"
            + home(u"Documentos/otro.pdf"_s).toUtf8() + "\n\n";
        _runner.responder = [&](const RunnerFalso::Llamada &ll) {
            return ll.programa == u"localsearch" && !hayLocalsearch ? noArranca() : salida({QString::fromUtf8(lista)});
        };
        // Searching twice shows that the program that worked is remembered.
        for (int vez = 0; vez < 2; ++vez)
            QCOMPARE(nombres(buscar(u"informe"_s)), QStringList{u"informe final.pdf"_s});
        const QStringList args = ws_linux::argumentosIndice(u"informe"_s);
        // The `--` ends the options, so a text that begins with a dash is still taken as the
        // search term.
        QCOMPARE(args,
                 (QStringList{u"search"_s, u"--files"_s, u"--disable-color"_s, u"--disable-snippets"_s, u"--limit"_s,
                              u"200"_s, u"--"_s, u"informe"_s}));
        QList<RunnerFalso::Llamada> esperadas;
        const QString usado = hayLocalsearch ? u"localsearch"_s : u"tracker3"_s;
        // A failed start is paid once: the calls are localsearch, tracker3, tracker3. When
        // localsearch is not on PATH it is not tried, and two calls remain.
        if (!hayLocalsearch && instalados.contains(u"localsearch"_s))
            esperadas << RunnerFalso::Llamada{u"localsearch"_s, args};
        esperadas << RunnerFalso::Llamada{usado, args} << RunnerFalso::Llamada{usado, args};
        QCOMPARE(_runner.llamadas.size(), esperadas.size());
        for (int i = 0; i < esperadas.size(); ++i) {
            QCOMPARE(_runner.llamadas[i].programa, esperadas[i].programa);
            QCOMPARE(_runner.llamadas[i].args, esperadas[i].args);
        }
    }

    void recorridoSinIndice_data()
    {
        QTest::addColumn<QStringList>("instalados");
        QTest::newRow("installed, not starting") << QStringList{u"localsearch"_s, u"tracker3"_s};
        QTest::newRow("not installed: nothing started") << QStringList{};
    }
    void recorridoSinIndice()
    {
        QFETCH(QStringList, instalados);
        _instalados = instalados;
        iniciar(Plataforma::Linux);
        _runner.responder = [](const RunnerFalso::Llamada &) { return noArranca(); };
        QFile dirs(home(u"config/user-dirs.dirs"_s));
        // The folder has to exist before open(); the QFile above merely holds the name.
        QDir().mkpath(home(u"config"_s));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write("# escrito por xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Escritorio\"\n"
                   "XDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\nXDG_MUSIC_DIR=\"$HOME/\"\n");
        dirs.close();
        const QDateTime base(QDate(2025, 3, 1), QTime(8, 0));
        crear(home(u"Documentos/informe.pdf"_s), base);
        crear(home(u"Escritorio/INFORME-2.txt"_s), base.addDays(1));
        crear(home(u"otra/sub/el informe.docx"_s), base.addDays(2));
        // Each name fails for its own reason: hidden folder, dependency folder, project folder
        // (package.json is created below), file type, and a name without the word.
        for (const QString &malo : {u".cache/informe.pdf"_s, u"node_modules/informe.js"_s, u"proyecto/informe.md"_s,
                                    u"otra/informe.sqlite"_s, u"otra/deja.txt"_s})
            crear(home(malo));
        crear(home(u"proyecto/package.json"_s));
        // The walk must follow the same LIKE rules as the index: the underscore stands for one
        // character, so "inf_rme" finds "informe" in either case. The results come newest first.
        QCOMPARE(nombres(buscar(u"inf_rme"_s)),
                 (QStringList{u"el informe.docx"_s, u"INFORME-2.txt"_s, u"informe.pdf"_s}));
        // Each installed program is tried once before the walk, two calls in the first row; with
        // none installed, nothing is started.
        QCOMPARE(_runner.llamadas.size(), instalados.size());
    }

    void recorridoLimitado()
    {
        const QString r = home(u"raiz"_s);
        crear(r + u"/a.txt"_s);
        crear(r + u"/Docs/b.txt"_s);
        crear(r + u"/uno/dos/tres/c.txt"_s);
        // The link points to a folder that contains this one, so following it would walk in
        // circles.
        QFile::link(home(), r + u"/vuelta"_s);
        // Docs is both a preferred folder and part of the tree, yet b.txt must appear once.
        const auto todo = ws_linux::recorrer(r, {r + u"/Docs"_s}, u"%.txt"_s);
        // The user's folders first, then the rest breadth first; links not followed.
        QCOMPARE(todo, (QStringList{r + u"/Docs/b.txt"_s, r + u"/a.txt"_s, r + u"/uno/dos/tres/c.txt"_s}));
        ws_linux::Limites poco;
        // With depth 2, a.txt and Docs/b.txt are within reach, while c.txt lies three folders
        // down.
        poco.profundidad = 2;
        QCOMPARE(ws_linux::recorrer(r, {}, u".txt"_s, poco).size(), 2);
        // Resetting first restores the default depth, so the next check limits the number of
        // results alone.
        poco = {};
        poco.resultados = 1;
        QCOMPARE(ws_linux::recorrer(r, {}, u".txt"_s, poco), QStringList{r + u"/a.txt"_s});
    }

    void patronLike_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<bool>("coincide");
        // The text may match anywhere in the name, as if it had a percent sign at both ends.
        QTest::newRow("inside") << "form"
                                << "Informe final.pdf" << true;
        QTest::newRow("case") << "INFORME"
                              << "informe.pdf" << true;
        QTest::newRow("accents keep") << "canción"
                                      << "Canción.mp3" << true;
        QTest::newRow("absent") << "factura"
                                << "informe.pdf" << false;
        QTest::newRow("percent") << "inf%pdf"
                                 << "Informe final.pdf" << true;
        QTest::newRow("underscore one") << "inf_rme"
                                        << "informe.pdf" << true;
        // The underscore needs exactly one character, and "inform" has none left for it.
        QTest::newRow("underscore not empty") << "inform_"
                                              << "inform" << false;
        QTest::newRow("regex text is literal") << "a.*b"
                                               << "axxb" << false;
        QTest::newRow("regex text found") << "(1)"
                                          << "foto (1).jpg" << true;
        // A matcher that settles on its first attempt fails here: starting at the first letter
        // with an empty `%`, "ab" meets "aa". It has to widen the `%` or start one letter later.
        QTest::newRow("backtracks") << "a%ab"
                                    << "aaab" << true;
        // Parentheses are plain characters here; read as a regular expression, this text would be
        // 100000 unclosed groups.
        QTest::newRow("huge query") << QString(100000, u'(') << "((((.txt" << false;
    }
    void patronLike()
    {
        QFETCH(QString, texto);
        QFETCH(QString, nombre);
        QFETCH(bool, coincide);
        QCOMPARE(ws_linux::PatronLike(texto).coincide(nombre), coincide);
    }

    void carpetasDeUsuario_data()
    {
        QTest::addColumn<QString>("archivo");
        QTest::addColumn<QStringList>("carpetas");
        // These are the defaults when there is no configuration, and their order is also the order
        // in which the folders are returned.
        const QStringList ingles = {u"/h/Desktop"_s,  u"/h/Documents"_s, u"/h/Downloads"_s, u"/h/Music"_s,
                                    u"/h/Pictures"_s, u"/h/Videos"_s,    u"/h/Public"_s,    u"/h/Templates"_s};
        QTest::newRow("sin archivo") << QString() << ingles;
        // Desktop and Music point at the home folder itself, with or without a final slash, and so
        // are left out; otherwise the whole home would count as a preferred folder. The commented
        // line is ignored, so Videos keeps its default, as do the kinds not mentioned. Absolute
        // paths outside the home are accepted.
        QTest::newRow("en castellano")
            << u"XDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\nXDG_DOWNLOAD_DIR=\"/datos/Descargas\"\n"
               u"XDG_DESKTOP_DIR=\"$HOME/\"\nXDG_MUSIC_DIR=\"$HOME\"\n# XDG_VIDEOS_DIR=\"$HOME/x\"\n"_s
            << QStringList{u"/h/Documentos"_s, u"/datos/Descargas"_s, u"/h/Pictures"_s,
                           u"/h/Videos"_s,     u"/h/Public"_s,        u"/h/Templates"_s};
    }
    void carpetasDeUsuario()
    {
        QFETCH(QString, archivo);
        QFETCH(QStringList, carpetas);
        QCOMPARE(ws_linux::carpetasDeUsuario(u"/h"_s, archivo), carpetas);
    }
};

// The macro creates a QCoreApplication, which the event loop behind QCoro::waitFor needs.
QTEST_GUILESS_MAIN(TestBusqueda)
#include "test_busqueda.moc"
