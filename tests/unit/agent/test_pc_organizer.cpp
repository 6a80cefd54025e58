/*
 * Runs folder sorts on real files and checks three things after them: the returned PcResultado,
 * the organizer's state and signals, and what is on disk. init builds a new EntornoPrueba before a
 * test and cleanup drops it, so folders made for one row don't reach the next. A sorting test
 * fills folders first, then builds a PcOrganizer on the shared clock and drives its coroutines to
 * the end with correr or QCoro::waitFor. Failures are staged by replacing the organizer's mover
 * and buscarCarpetas callables, which run in the middle of a sort. The plain functions in
 * organizador get table tests of their own.
 */
#include "agent/pc_organizer.h"

#include "entorno_prueba.h"
#include "organizador_prueba.h"
#include "reloj_falso.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

// Sorting a folder: the piles, what stays, free names, the spoken answers, finding a
// folder by name, the guard against a second sort, and folders that vanish meanwhile.
class TestPcOrganizer : public QObject
{
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> _entorno;
    // Dates the created files and is also handed to the organizers, so an age in seconds given to
    // crear is measured against the same present that the sort sees.
    RelojFalso _reloj;

    // Reads the current _entorno, so it can be called only between init and cleanup.
    QString home() const { return _entorno->ruta(); }
    // An empty rel gives the folder with no trailing slash, so the result can be compared directly
    // with org.carpeta() and with the paths in org.movimientos().
    QString descargas(const QString &rel = {}) const
    {
        return rel.isEmpty() ? home() + u"/Downloads"_s : home() + u"/Downloads/"_s + rel;
    }
    // The default age of 3600 seconds is far beyond the 60 at which the ordenar table expects a
    // file to move. When contenido is left empty, the tests expect the file to hold its own name,
    // which lets them recognise it after a move or a rename.
    bool crear(const QString &ruta, qint64 edad = 3600, const QByteArray &contenido = {})
    {
        return prueba::crear(ruta, _reloj.ahora(), edad, contenido);
    }
    // Entries of a table: "name", "name@age in seconds", "folder/" or "link->target".
    void poblar(const QString &carpeta, const QStringList &entradas)
    {
        // Runs even when entradas is empty: the "vacía" row needs a folder that exists, since a
        // missing one gets a different answer (see carpetaDirectaQueNoExiste).
        QDir().mkpath(carpeta);
        for (const QString &e : entradas) {
            // Cuts the link target first and the age second: "enlace.pdf->notas.txt" gives
            // enlace.pdf and "reciente.pdf@30" gives reciente.pdf. A folder entry keeps its slash,
            // which mkpath accepts.
            const QString ruta = carpeta + u'/' + e.section(u"->"_s, 0, 0).section(u'@', 0, 0);
            // The kind is chosen by the marks in the entry. A link target is placed under carpeta
            // and need not exist, so "informe.pdf->nadie" makes a broken link on purpose.
            if (e.endsWith(u'/'))
                QVERIFY(QDir().mkpath(ruta));
            else if (e.contains(u"->"_s))
                QVERIFY(QFile::link(carpeta + u'/' + e.section(u"->"_s, 1), ruta));
            else
                QVERIFY(crear(ruta, e.contains(u'@') ? e.section(u'@', 1).toLongLong() : 3600));
        }
    }
    // waitFor spins an event loop until the task is done and returns its value, so the test bodies
    // can stay ordinary functions. The task is moved because it can't be copied.
    static PcResultado correr(QCoro::Task<PcResultado> t) { return QCoro::waitFor(std::move(t)); }

private Q_SLOTS:
    // Qt Test calls this before each test function, and again for each row of a data table.
    void init()
    {
        _entorno = std::make_unique<EntornoPrueba>();
        // Leaves HOME as the variable that sinCarpetaPersonal has to clear to take the personal
        // folder away from the organizer.
        qunsetenv("USERPROFILE");
    }
    // Called after a row even when it failed, so the old environment is gone before init makes the
    // next one.
    void cleanup() { _entorno.reset(); }

    void montonDe_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("monton");
        // Narrow strings let a name serve as row tag too; fromUtf8 then keeps "Imágenes" intact.
        // The rows fix these rules: case is ignored (FOTO.JPG), the last extension decides
        // (copia.tar.gz goes by gz), and a name with no extension, an unlisted one, or nothing
        // after the dot ("informe.") lands in Otros.
        const std::pair<const char *, const char *> filas[] = {{"setup.exe", "Instaladores"},
                                                               {"fotos.zip", "Comprimidos"},
                                                               {"notas.txt", "Documentos"},
                                                               {"script.py", "Otros"},
                                                               {"LEEME", "Otros"},
                                                               {"FOTO.JPG", "Imágenes"},
                                                               {"copia.tar.gz", "Comprimidos"},
                                                               {"peli.mkv", "Video"},
                                                               {"tema.flac", "Audio"},
                                                               {"app.AppImage", "Instaladores"},
                                                               {"cuentas.xlsx", "Documentos"},
                                                               {"informe.", "Otros"}};
        for (const auto &[nombre, monton] : filas)
            QTest::newRow(nombre) << QString::fromUtf8(nombre) << QString::fromUtf8(monton);
    }
    void montonDe()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, monton);
        // Only the name is passed and no file is created, so the pile can't depend on a file's
        // content.
        QCOMPARE(organizador::montonDe(nombre), monton);
    }

    void formaPlana_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("plana");
        // Four changes in one row: outer spaces are trimmed, capitals lowered, accents dropped,
        // and ñ becomes n. The space between the words stays.
        QTest::newRow("acentos") << u"  Música Ñoña "_s << u"musica nona"_s;
        QTest::newRow("diéresis") << u"Pingüino"_s << u"pinguino"_s;
        QTest::newRow("nada que cambiar") << u"proyectos"_s << u"proyectos"_s;
    }
    void formaPlana()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, plana);
        QCOMPARE(organizador::formaPlana(nombre), plana);
    }

    void carpetasConocidas_data()
    {
        QTest::addColumn<QString>("userDirs");
        QTest::addColumn<QStringList>("esperadas"); // descargas, escritorio, documentos
        // The fallback names, expected whenever the user's file gives no usable value for a
        // folder.
        const QStringList ingles{u"/h/Downloads"_s, u"/h/Desktop"_s, u"/h/Documents"_s};
        QTest::newRow("sin archivo") << QString() << ingles;
        // The fallback works folder by folder: documents has no entry here, so it stays
        // /h/Documents while the other two follow the file.
        QTest::newRow("en español") << u"XDG_DOWNLOAD_DIR=\"$HOME/Descargas\"\nXDG_DESKTOP_DIR=\"$HOME/Escritorio\"\n"_s
                                    << QStringList{u"/h/Descargas"_s, u"/h/Escritorio"_s, u"/h/Documents"_s};
        // Both spellings, with and without the final slash, point at the home folder itself.
        // Accepting them would make a request for downloads sort the whole home, so the English
        // names are expected instead.
        QTest::newRow("la home misma no se usa")
            << u"XDG_DOWNLOAD_DIR=\"$HOME/\"\nXDG_DESKTOP_DIR=\"$HOME\""_s << ingles;
        // A path that doesn't start with $HOME is accepted as it stands, provided it is absolute.
        QTest::newRow("absoluta") << u"XDG_DOCUMENTS_DIR=\"/datos/docs\""_s
                                  << QStringList{u"/h/Downloads"_s, u"/h/Desktop"_s, u"/datos/docs"_s};
        // Neither line counts: the first is commented out and the second has a path that is
        // neither absolute nor under $HOME.
        QTest::newRow("comentario y relativa")
            << u"# XDG_DOWNLOAD_DIR=\"$HOME/X\"\nXDG_DESKTOP_DIR=\"rel/x\""_s << ingles;
    }
    void carpetasConocidas()
    {
        QFETCH(QString, userDirs);
        QFETCH(QStringList, esperadas);
        // Home and file text are arguments, so the rows need no real /h folder.
        const auto c = organizador::carpetasConocidasDesde(u"/h"_s, userDirs);
        QCOMPARE((QStringList{c.descargas, c.escritorio, c.documentos}), esperadas);
    }

    void nombreLibre_data()
    {
        QTest::addColumn<QStringList>("ocupados");
        QTest::addColumn<QString>("deseado");
        QTest::addColumn<QString>("libre");
        QTest::newRow("libre") << QStringList{} << u"informe.pdf"_s << u"informe.pdf"_s;
        QTest::newRow("tomado") << QStringList{u"informe.pdf"_s} << u"informe.pdf"_s << u"informe 2.pdf"_s;
        QTest::newRow("dos tomados") << QStringList{u"informe.pdf"_s, u"informe 2.pdf"_s} << u"informe.pdf"_s
                                     << u"informe 3.pdf"_s;
        // Anything bearing the name blocks it, not just regular files: the trailing slash makes
        // poblar create a folder called informe.pdf.
        QTest::newRow("una carpeta cuenta") << QStringList{u"informe.pdf/"_s} << u"informe.pdf"_s << u"informe 2.pdf"_s;
        // An existence test that follows links would report this name as free, because the target
        // is missing. The link itself still occupies the name, so the next number is expected.
        QTest::newRow("un enlace roto cuenta")
            << QStringList{u"informe.pdf->nadie"_s} << u"informe.pdf"_s << u"informe 2.pdf"_s;
        QTest::newRow("sin extensión") << QStringList{u"LEEME"_s} << u"LEEME"_s << u"LEEME 2"_s;
        // The number goes before the last dot only, so the double extension is split: "copia.tar"
        // + " 2" + ".gz".
        QTest::newRow("doble extensión") << QStringList{u"copia.tar.gz"_s} << u"copia.tar.gz"_s << u"copia.tar 2.gz"_s;
    }
    void nombreLibre()
    {
        QFETCH(QStringList, ocupados);
        QFETCH(QString, deseado);
        QFETCH(QString, libre);
        const QString dir = home() + u"/Documentos"_s;
        poblar(dir, ocupados);
        // The test for a taken name is an argument: hayAlgo looks at the folder filled above,
        // while nombreLibreAgotado passes a lambda. These rows end at number 3 or lower, so they
        // don't get to the last argument, which is why 0 will do.
        QCOMPARE(organizador::nombreLibre(dir + u'/' + deseado, organizador::hayAlgo, 0), dir + u'/' + libre);
    }

    void nombreLibreAgotado()
    {
        // Declares every name taken except those ending in 1700000000001.pdf. Small numbers
        // therefore can't succeed and the search has to turn to the number passed as last
        // argument. That one, 1700000000000, is taken as well, so the expected name carries it
        // plus one.
        const auto casiTodo = [](const QString &ruta) { return !ruta.endsWith(u"1700000000001.pdf"); };
        QCOMPARE(organizador::nombreLibre(u"/d/informe.pdf"_s, casiTodo, 1700000000000),
                 u"/d/informe 1700000000001.pdf"_s);
    }

    void ordenar_data()
    {
        QTest::addColumn<QStringList>("entradas");
        // Files made by a loop in the test instead of being listed, for the large counts. They are
        // added to movidos.size() to get the expected total.
        QTest::addColumn<int>("generados");
        QTest::addColumn<QString>("voz");
        QTest::addColumn<QStringList>("clips");
        QTest::addColumn<QStringList>("quedan");
        QTest::addColumn<QStringList>("movidos");
        // Twelve entries, six of which move. A hidden file, two unfinished downloads (.part,
        // .crdownload), a file 30 seconds old, a link and a folder stay. justo.pdf sits on the
        // limit: at exactly 60 seconds it already moves. Moving notas.txt leaves enlace.pdf
        // pointing at nothing, and it must still be listed as staying.
        QTest::newRow("mezcla") << QStringList{u"setup.exe"_s,
                                               u"fotos.zip"_s,
                                               u"notas.txt"_s,
                                               u"script.py"_s,
                                               u"LEEME"_s,
                                               u".hidden.txt"_s,
                                               u"video.mp4.part"_s,
                                               u"baja.crdownload"_s,
                                               u"reciente.pdf@30"_s,
                                               u"justo.pdf@60"_s,
                                               u"enlace.pdf->notas.txt"_s,
                                               u"Sub/"_s}
                                << 0 << u"Listo. 6 archivos."_s << QStringList{u"listo"_s, u"#6"_s, u"archivos"_s}
                                << QStringList{u".hidden.txt"_s, u"baja.crdownload"_s,
                                               u"enlace.pdf"_s,  u"reciente.pdf"_s,
                                               u"Sub"_s,         u"video.mp4.part"_s}
                                << QStringList{u"Comprimidos/fotos.zip"_s, u"Documentos/justo.pdf"_s,
                                               u"Documentos/notas.txt"_s,  u"Instaladores/setup.exe"_s,
                                               u"Otros/LEEME"_s,           u"Otros/script.py"_s};
        // The spoken sentence keeps its plural for one file, matching the fixed "archivos" clip.
        // The extension matches in capitals, and the moved file keeps its name as written.
        QTest::newRow("uno") << QStringList{u"foto.PNG"_s} << 0 << u"Listo. 1 archivos."_s
                             << QStringList{u"listo"_s, u"#1"_s, u"archivos"_s} << QStringList{}
                             << QStringList{u"Imágenes/foto.PNG"_s};
        // Having nothing to move is a success with its own sentence, unlike files that could not
        // be moved (see ningunMovimientoPosible).
        QTest::newRow("solo ocultos y carpetas")
            << QStringList{u".oculto"_s, u"Sub/"_s} << 0 << u"Todo en orden."_s << QStringList{u"todo_en_orden"_s}
            << QStringList{u".oculto"_s, u"Sub"_s} << QStringList{};
        QTest::newRow("vacía") << QStringList{} << 0 << u"Todo en orden."_s << QStringList{u"todo_en_orden"_s}
                               << QStringList{} << QStringList{};
        // At 100 the number still has a clip of its own, "#100".
        QTest::newRow("cien") << QStringList{} << 100 << u"Listo. 100 archivos."_s
                              << QStringList{u"listo"_s, u"#100"_s, u"archivos"_s} << QStringList{} << QStringList{};
        // With 150 files the number appears in the text but not in the clips, which shrink to
        // "listo" alone.
        QTest::newRow("más de cien") << QStringList{} << 150 << u"Listo. 150 archivos."_s << QStringList{u"listo"_s}
                                     << QStringList{} << QStringList{};
    }
    void ordenar()
    {
        QFETCH(QStringList, entradas);
        QFETCH(int, generados);
        QFETCH(QString, voz);
        QFETCH(QStringList, clips);
        QFETCH(QStringList, quedan);
        QFETCH(QStringList, movidos);
        poblar(descargas(), entradas);
        // Pads the index to three digits, f000.txt, f001.txt and so on, so the names are distinct
        // and old enough to move.
        for (int i = 0; i < generados; ++i)
            QVERIFY(crear(descargas(u"f%1.txt"_s.arg(i, 3, 10, QChar(u'0')))));
        PcOrganizer org(_reloj);
        int mostrado = 0;
        connect(&org, &PcOrganizer::ordenListo, this, [&mostrado] { ++mostrado; });
        QList<bool> ocupado;
        // Stores the value seen at each change, so the check below proves the order, busy then
        // free, and that nothing was signalled twice. It holds for rows with nothing to move as
        // well.
        connect(&org, &PcOrganizer::ocupadoChanged, this, [&] { ocupado << org.ocupado(); });

        const PcResultado r = correr(org.ordenar(u"descargas"_s));

        QCOMPARE(r.voz, voz);
        QCOMPARE(r.clips, clips);
        QVERIFY(r.ok);
        QCOMPARE(ocupado, (QList<bool>{true, false}));
        // The folder is remembered even when no file moved.
        QCOMPARE(org.carpeta(), descargas());
        // With no moves there must be neither an ordenListo signal nor a manifest; with one or
        // more, exactly one signal and a manifest on disk.
        const int n = generados + int(movidos.size());
        QCOMPARE(org.cuantos(), n);
        QCOMPARE(mostrado, n > 0 ? 1 : 0);
        QCOMPARE(QFileInfo::exists(descargas(u".moxel-orden.json"_s)), n > 0);
        // Piles the rows can create. They and the manifest are filtered out, which leaves the
        // entries the sort did not touch.
        const QStringList montones{u"Comprimidos"_s, u"Documentos"_s, u"Imágenes"_s, u"Instaladores"_s, u"Otros"_s};
        QStringList arriba = prueba::sueltos(descargas());
        arriba.removeIf([&](const QString &s) { return montones.contains(s) || s == u".moxel-orden.json"; });
        arriba.sort();
        // List comparison depends on order and the table isn't written in sort order, so both
        // sides are sorted. QFETCH made a copy, so the table row is unchanged.
        quedan.sort();
        QCOMPARE(arriba, quedan);
        // Since a file holds its original name, matching content proves that the right file is
        // under each new path, not merely that something is there.
        for (const QString &m : movidos)
            QCOMPARE(prueba::leer(descargas(m)), QFileInfo(m).fileName().toUtf8());
    }

    void manifiestoYResumen()
    {
        poblar(descargas(), {u"a.txt"_s, u"b.png"_s, u"c.txt"_s});
        PcOrganizer org(_reloj);
        correr(org.ordenar(u"descargas"_s));
        QFile f(descargas(u".moxel-orden.json"_s));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QJsonObject doc = QJsonDocument::fromJson(f.readAll()).object();
        QCOMPARE(doc.value(u"fecha"_s).toString(), _reloj.ahora().toString(Qt::ISODate));
        const QJsonArray lista = doc.value(u"movimientos"_s).toArray();
        QCOMPARE(lista.size(), 3);
        // The manifest keeps the same entries in the same order as the list in memory.
        for (int i = 0; i < 3; ++i)
            QCOMPARE(lista.at(i).toObject(), org.movimientos().at(i).toJson());
        // Index 1 is b.png, so the moves follow the file names: a, b, c. Both paths are absolute.
        QCOMPARE(org.movimientos().at(1),
                 (OrgMovimiento{descargas(u"b.png"_s), descargas(u"Imágenes/b.png"_s), u"Imágenes"_s}));
        // a.txt and c.txt share a pile, hence 2 for Documentos and 1 for Imágenes.
        QCOMPARE(org.resumen(), (QList<std::pair<QString, int>>{{u"Documentos"_s, 2}, {u"Imágenes"_s, 1}}));
    }

    void nombresLibresAlOrdenar()
    {
        // "informe 2.pdf" comes first, as a space sorts before a dot, and gets its own name in the
        // pile. Then informe.pdf finds its name held by the old file and number 2 held by the file
        // before it, so it becomes "informe 3.pdf". The names must take account of earlier files
        // of the same sort, not only of what was in the pile at the start.
        poblar(descargas(), {u"informe.pdf"_s, u"informe 2.pdf"_s});
        QVERIFY(crear(descargas(u"Documentos/informe.pdf"_s), 3600, "viejo"));
        PcOrganizer org(_reloj);
        QCOMPARE(correr(org.ordenar(u"descargas"_s)).voz, u"Listo. 2 archivos."_s);
        QCOMPARE(prueba::leer(descargas(u"Documentos/informe.pdf"_s)), QByteArray("viejo"));
        QCOMPARE(prueba::leer(descargas(u"Documentos/informe 2.pdf"_s)), QByteArray("informe 2.pdf"));
        QCOMPARE(prueba::leer(descargas(u"Documentos/informe 3.pdf"_s)), QByteArray("informe.pdf"));
    }

    void carpetaDirectaQueNoExiste()
    {
        PcOrganizer org(_reloj);
        // The same sentence appears in buscarPorNombre as a success, when permission is asked.
        // Here it is a failure, so only the whole PcResultado tells them apart.
        const PcResultado revisa = PcResultado::fallo(u"Revisa, por favor."_s, {u"revisa_por_favor"_s});
        QCOMPARE(correr(org.ordenar(u"descargas"_s)), revisa);
        QCOMPARE(correr(org.ordenar(u"escritorio"_s)), revisa);
        // Asking for a known folder must not create it.
        QVERIFY(!QFileInfo::exists(descargas()));
    }

    void escritorioDeLasCarpetasDelUsuario()
    {
        // Only the desktop is named in this file, and /Escritorio is the only folder with content.
        // A sort that ignored the file would look for /Desktop and find nothing.
        QVERIFY(crear(home() + u"/config/user-dirs.dirs"_s, 3600, "XDG_DESKTOP_DIR=\"$HOME/Escritorio\"\n"));
        QVERIFY(crear(home() + u"/Escritorio/a.pdf"_s));
        PcOrganizer org(_reloj);
        QCOMPARE(correr(org.ordenar(u"escritorio"_s)).voz, u"Listo. 1 archivos."_s);
        QVERIFY(QFileInfo::exists(home() + u"/Escritorio/Documentos/a.pdf"_s));
    }

    void buscarPorNombre_data()
    {
        QTest::addColumn<QStringList>("carpetas");
        QTest::addColumn<QStringList>("indice");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("hallada");
        // The name given needs to match only the start of the folder's name, and folders inside
        // Documents are looked at too.
        QTest::newRow("prefijo en Documents") << QStringList{u"Documents/Proyectos 2024"_s} << QStringList{}
                                              << u"proyectos"_s << u"Documents/Proyectos 2024"_s;
        QTest::newRow("sin acentos") << QStringList{u"Música"_s} << QStringList{} << u"musica"_s << u"Música"_s;
        QTest::newRow("con espacios") << QStringList{u"Desktop/Fotos Viaje"_s} << QStringList{} << u"  Fotos "_s
                                      << u"Desktop/Fotos Viaje"_s;
        // Both folders match. The one directly in home wins although the row creates it last, so
        // the place decides and not the order of creation.
        QTest::newRow("la home primero") << QStringList{u"Documents/Proyectos"_s, u"Proyectos"_s} << QStringList{}
                                         << u"proyectos"_s << u"Proyectos"_s;
        // The index answers with an empty line, a path from another system and a line ending in a
        // carriage return. The first two must be skipped and the third trimmed before it names a
        // real folder.
        QTest::newRow("del índice") << QStringList{u"Otra/Recetas viejas"_s}
                                    << QStringList{QString(), u"C:\\Users\\a\\AppData\\Recetas"_s,
                                                   u"{home}/Otra/Recetas viejas\r"_s}
                                    << u"recetas"_s << u"Otra/Recetas viejas"_s;
        // The index still lists a folder that isn't on disk, so its answer has to be checked
        // against the disk before use.
        QTest::newRow("índice desactualizado")
            << QStringList{} << QStringList{u"{home}/Ya no/Recetas"_s} << u"recetas"_s << QString();
        QTest::newRow("nada") << QStringList{u"Fotos"_s} << QStringList{} << u"zzz"_s << QString();
        // Blanks trim down to an empty name, and every folder name starts with an empty string.
        // Without a special case this would pick Fotos.
        QTest::newRow("nombre vacío") << QStringList{u"Fotos"_s} << QStringList{} << u"  "_s << QString();
    }
    void buscarPorNombre()
    {
        QFETCH(QStringList, carpetas);
        QFETCH(QStringList, indice);
        QFETCH(QString, nombre);
        QFETCH(QString, hallada);
        // Creating a file inside makes the folder as well, and that file later shows whether
        // anything was moved too early.
        for (const QString &c : carpetas)
            QVERIFY(crear(home() + u'/' + c + u"/dentro.pdf"_s));
        PcOrganizer org(_reloj);
        // Answers the index lookup from the table, with {home} replaced by the root it receives.
        // The lambda is a coroutine that reads indice through its capture; storing it in org keeps
        // that capture alive while the coroutine runs. The parameters are taken by value for the
        // same reason.
        org.buscarCarpetas = [&](QString raiz, QString) -> QCoro::Task<QStringList> {
            co_return indice.replaceInStrings(u"{home}"_s, raiz);
        };
        int permisos = 0;
        connect(&org, &PcOrganizer::permisoPedido, this, [&permisos] { ++permisos; });

        const PcResultado r = correr(org.ordenar(nombre));

        // An empty hallada means no match is expected: the answer is a failure and no folder is
        // left in hand that a later yes could sort.
        if (hallada.isEmpty()) {
            QCOMPARE(r, PcResultado::fallo(u"No encontré nada."_s, {u"no_encontre_nada"_s}));
            QCOMPARE(org.carpeta(), QString());
            return;
        }
        // A folder found by name is not sorted straight away. It is kept in hand, permission is
        // asked once, and dentro.pdf must still be loose.
        QCOMPARE(r, PcResultado::listo(u"Revisa, por favor."_s, {u"revisa_por_favor"_s}));
        QCOMPARE(org.carpeta(), home() + u'/' + hallada);
        QCOMPARE(permisos, 1);
        QVERIFY(QFileInfo::exists(org.carpeta() + u"/dentro.pdf"_s));
        QCOMPARE(org.cuantos(), 0);
    }

    void sinCarpetaPersonal()
    {
        QVERIFY(crear(descargas(u"a.pdf"_s)));
        // Cleared after the file is created. home() asks _entorno and not the variable, so the
        // paths in this test keep working while the organizer has no home to start from.
        qunsetenv("HOME");
        PcOrganizer org(_reloj);
        QCOMPARE(correr(org.ordenar(u"descargas"_s)),
                 PcResultado::fallo(u"No encontré nada."_s, {u"no_encontre_nada"_s}));
        QVERIFY(QFileInfo::exists(descargas(u"a.pdf"_s)));
    }

    void permisoYConfirmacion()
    {
        QVERIFY(crear(home() + u"/Documents/Proyectos 2024/plan.docx"_s));
        PcOrganizer org(_reloj);
        QCOMPARE(QCoro::waitFor(org.ordenarConfirmado()), 0); // nothing in hand yet
        int mostrado = 0;
        connect(&org, &PcOrganizer::ordenListo, this, [&mostrado] { ++mostrado; });
        // This first step only finds the folder and asks. The move happens in ordenarConfirmado,
        // which returns how many files it moved, here 1.
        QVERIFY(correr(org.ordenar(u"proyectos"_s)).ok);
        QCOMPARE(QCoro::waitFor(org.ordenarConfirmado()), 1);
        QCOMPARE(mostrado, 1);
        QVERIFY(QFileInfo::exists(home() + u"/Documents/Proyectos 2024/Documentos/plan.docx"_s));
    }

    void yaEstoyEnEso()
    {
        poblar(descargas(), {u"a.pdf"_s, u"b.pdf"_s});
        PcOrganizer org(_reloj);
        PcResultado segunda;
        int confirmado = -1, deshecho = -1;
        bool ocupadoDentro = false;
        // Runs inside the first sort, so the three calls arrive while it is really under way. The
        // -1 in confirmado marks the first move; the calls set it to 0, so the second move skips
        // them and the real move follows in both cases.
        org.mover = [&](const QString &de, const QString &a) {
            if (confirmado < 0) {
                ocupadoDentro = org.ocupado();
                segunda = correr(org.ordenar(u"escritorio"_s));
                confirmado = QCoro::waitFor(org.ordenarConfirmado());
                deshecho = QCoro::waitFor(org.deshacer());
            }
            return organizador::moverSinPisar(de, a);
        };
        QCOMPARE(correr(org.ordenar(u"descargas"_s)).voz, u"Listo. 2 archivos."_s);
        QVERIFY(ocupadoDentro);
        QCOMPARE(segunda, PcResultado::fallo(u"Ya estoy en eso."_s, {u"tranquilo"_s}));
        // A refused call returns 0. As both variables began at -1, this also proves that the calls
        // ran to their end.
        QCOMPARE(confirmado, 0);
        QCOMPARE(deshecho, 0);
        // The refused request named another folder and must not replace the one being sorted.
        QCOMPARE(org.carpeta(), descargas());
        QVERIFY(!org.ocupado());
    }

    void archivoQueDesaparece()
    {
        poblar(descargas(), {u"a.pdf"_s, u"b.pdf"_s, u"c.pdf"_s, u"d.pdf"_s});
        PcOrganizer org(_reloj);
        // c.pdf is deleted while b.pdf is being moved, when the list of files to sort has already
        // been made. Its own move then fails and is skipped, and d.pdf still goes through: 3 of 4.
        org.mover = [&](const QString &de, const QString &a) {
            if (de.endsWith(u"b.pdf"))
                QFile::remove(descargas(u"c.pdf"_s));
            return organizador::moverSinPisar(de, a);
        };
        QCOMPARE(correr(org.ordenar(u"descargas"_s)).voz, u"Listo. 3 archivos."_s);
        // The plan had four moves, so the manifest on disk has to end up agreeing with the list in
        // memory.
        const auto leidos = organizador::leerManifiesto(descargas());
        QVERIFY(leidos);
        QCOMPARE(*leidos, org.movimientos());
    }

    void ningunMovimientoPosible()
    {
        poblar(descargas(), {u"a.pdf"_s, u"b.zip"_s});
        const auto antes = prueba::foto(descargas());
        PcOrganizer org(_reloj);
        int mostrado = 0;
        connect(&org, &PcOrganizer::ordenListo, this, [&mostrado] { ++mostrado; });
        org.mover = [](const QString &, const QString &) { return false; };
        QCOMPARE(correr(org.ordenar(u"descargas"_s)), PcResultado::noPude());
        QCOMPARE(org.cuantos(), 0);
        QCOMPARE(mostrado, 0);
        QCOMPARE(prueba::foto(descargas()), antes); // no manifest left behind
        QVERIFY(!org.ocupado());
    }

    void carpetaQueDesaparece()
    {
        poblar(descargas(), {u"a.pdf"_s, u"b.pdf"_s, u"c.pdf"_s, u"d.pdf"_s});
        const auto antes = prueba::contenidos(descargas());
        PcOrganizer org(_reloj);
        int llamadas = 0;
        // Renames the folder just before the third move. a.pdf and b.pdf are already in their
        // pile; the paths for c.pdf and d.pdf now lead nowhere and their moves fail, so 2 are
        // reported.
        org.mover = [&](const QString &de, const QString &a) {
            if (++llamadas == 3)
                QDir().rename(descargas(), home() + u"/Movida"_s);
            return organizador::moverSinPisar(de, a);
        };
        QCOMPARE(correr(org.ordenar(u"descargas"_s)).voz, u"Listo. 2 archivos."_s);
        QVERIFY(!QFileInfo::exists(descargas())); // never created again
        auto despues = prueba::foto(home() + u"/Movida"_s);
        // A manifest may have travelled with the folder. It is dropped so that only the four user
        // files are compared.
        despues.remove(u".moxel-orden.json"_s);
        // Two files changed path, so contents are compared without their paths: the same four must
        // still exist in the renamed folder.
        QList<QByteArray> contenidos = despues.values();
        std::sort(contenidos.begin(), contenidos.end());
        QCOMPARE(contenidos, antes);

        // Gone before the user said yes: nothing moves, nothing is created.
        QVERIFY(crear(home() + u"/Fotos/a.png"_s));
        QVERIFY(correr(org.ordenar(u"fotos"_s)).ok);
        QVERIFY(QDir(home() + u"/Fotos"_s).removeRecursively());
        // The folder was found and then deleted before the confirmation, so the count is 0 and no
        // empty folder or pile may appear in its place.
        QCOMPARE(QCoro::waitFor(org.ordenarConfirmado()), 0);
        QVERIFY(!QFileInfo::exists(home() + u"/Fotos"_s));
        QVERIFY(!org.ocupado());
    }
};

// Gives the program a core application without a GUI, enough for the event loop that waitFor spins
// and with no need for a display.
QTEST_GUILESS_MAIN(TestPcOrganizer)
#include "test_pc_organizer.moc"
