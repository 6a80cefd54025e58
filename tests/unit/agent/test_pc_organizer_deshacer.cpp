/*
 * Sorts files, undoes the sort and compares the folder with a picture taken before. The undo
 * starts from one of two sources: the moves a PcOrganizer still remembers, or the
 * .moxel-orden.json manifest read by a new organizer that otraVez creates on the same folder.
 * Other tests plant their own manifest, or break the sort halfway through the mover callable, and
 * check that files outside the folder and files already in place keep their content. init must run
 * first, as the paths come from the EntornoPrueba it builds.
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
#include <stdexcept>

using namespace Qt::Literals::StringLiterals;

// Undoing a sort never loses or overwrites a file: from memory, from the manifest after
// a restart or a crash between moves, and against manifests that point elsewhere.
class TestPcOrganizerDeshacer : public QObject
{
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> _entorno;
    // Shared by the created files and the organizers, so the files count as old enough to sort.
    RelojFalso _reloj;

    QString home() const { return _entorno->ruta(); }
    QString descargas(const QString &rel = {}) const
    {
        return rel.isEmpty() ? home() + u"/Downloads"_s : home() + u"/Downloads/"_s + rel;
    }
    // Each file holds its own name as content. A name with a slash, such as Documentos/previo.txt,
    // also creates the pile, as if it had been there before the sort.
    void poblar(const QStringList &nombres)
    {
        for (const QString &n : nombres)
            QVERIFY(prueba::crear(descargas(n), _reloj.ahora()));
    }
    static PcResultado correr(QCoro::Task<PcResultado> t) { return QCoro::waitFor(std::move(t)); }
    // A later run of the app: the folder is in hand again (found by name), nothing in memory.
    std::unique_ptr<PcOrganizer> otraVez()
    {
        // The word matters: "descargas" is a known folder and would be sorted at once, planning
        // new moves over the manifest under test. "downloads" is looked up as a folder name, which
        // only puts the folder in hand and waits for a yes that is not given here. An empty
        // pointer tells the caller the lookup failed.
        auto org = std::make_unique<PcOrganizer>(_reloj);
        if (!correr(org->ordenar(u"downloads"_s)).ok)
            return {};
        return org;
    }
    // True if the sort threw. An exception from mover passes through the sort's coroutine and
    // comes out at the co_await, where it is caught. org is held by reference and must outlive the
    // task.
    static QCoro::Task<bool> lanza(PcOrganizer &org)
    {
        try {
            co_await org.ordenar(u"descargas"_s);
        } catch (const std::runtime_error &) {
            co_return true;
        }
        co_return false;
    }

private Q_SLOTS:
    void init()
    {
        _entorno = std::make_unique<EntornoPrueba>();
        qunsetenv("USERPROFILE");
    }
    void cleanup() { _entorno.reset(); }

    void orgMovimientoDesde_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("campos"); // origen, destino, monton; empty: no move
        QTest::newRow("completo") << QByteArray(R"({"origen":"/a","destino":"/b","monton":"Video"})")
                                  << QStringList{u"/a"_s, u"/b"_s, u"Video"_s};
        // A missing or null pile still gives a move, filed under Otros. The two paths have no such
        // default.
        QTest::newRow("sin montón") << QByteArray(R"({"origen":"/a","destino":"/b"})")
                                    << QStringList{u"/a"_s, u"/b"_s, u"Otros"_s};
        QTest::newRow("montón nulo") << QByteArray(R"({"origen":"/a","destino":"/b","monton":null})")
                                     << QStringList{u"/a"_s, u"/b"_s, u"Otros"_s};
        // Without both paths as non-empty strings there is nothing to undo, so the rows from here
        // on yield no move.
        QTest::newRow("sin origen") << QByteArray(R"({"destino":"/b"})") << QStringList{};
        QTest::newRow("destino vacío") << QByteArray(R"({"origen":"/a","destino":""})") << QStringList{};
        QTest::newRow("número") << QByteArray(R"({"origen":1,"destino":"/b"})") << QStringList{};
        QTest::newRow("no es objeto") << QByteArray(R"("/a")") << QStringList{};
    }
    void orgMovimientoDesde()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, campos);
        // The text is wrapped in an array and its first element taken, so that the row with a bare
        // string reaches desde as a JSON value as well.
        const auto m = OrgMovimiento::desde(QJsonDocument::fromJson("[" + json + "]").array().at(0));
        QCOMPARE(m.has_value(), !campos.isEmpty());
        if (m)
            QCOMPARE((QStringList{m->origen, m->destino, m->monton}), campos);
    }

    void deshacerDevuelveTodo()
    {
        // Documentos exists beforehand with a file of its own, so the undo has to keep that pile
        // while removing those the sort created.
        poblar({u"a.pdf"_s, u"b.png"_s, u"c.zip"_s, u"LEEME"_s, u"Documentos/previo.txt"_s});
        const auto antes = prueba::foto(descargas());
        PcOrganizer org(_reloj);
        QCOMPARE(correr(org.ordenar(u"descargas"_s)).voz, u"Listo. 4 archivos."_s);
        // Attached after the sort, so it counts only the undo: one signal for the whole of it, not
        // one per file.
        QSignalSpy cambios(&org, &PcOrganizer::cuantosChanged);
        QCOMPARE(QCoro::waitFor(org.deshacer()), 4);
        QCOMPARE(cambios.count(), 1);
        QCOMPARE(org.cuantos(), 0);
        // The folder stays in hand although its moves are gone.
        QCOMPARE(org.carpeta(), descargas());
        QCOMPARE(prueba::foto(descargas()), antes); // piles emptied by the undo are gone, the manifest too
        QCOMPARE(prueba::sueltos(descargas()),
                 (QStringList{u"Documentos"_s, u"LEEME"_s, u"a.pdf"_s, u"b.png"_s, u"c.zip"_s}));
    }

    void deshacerNoPisa()
    {
        poblar({u"a.pdf"_s, u"b.pdf"_s, u"c.jpg"_s});
        PcOrganizer org(_reloj);
        correr(org.ordenar(u"descargas"_s));
        // Spoils two of the three moves: a new file takes the old place of a.pdf, and c.jpg is
        // deleted from its pile. Only b.pdf can go back, so the undo returns 1, the new a.pdf
        // stays, and the sorted one remains in Documentos.
        QVERIFY(prueba::crear(descargas(u"a.pdf"_s), _reloj.ahora(), 0, "nuevo"));
        QVERIFY(QFile::remove(descargas(u"Imágenes/c.jpg"_s)));
        QCOMPARE(QCoro::waitFor(org.deshacer()), 1);
        QCOMPARE(prueba::leer(descargas(u"a.pdf"_s)), QByteArray("nuevo"));
        QCOMPARE(prueba::leer(descargas(u"Documentos/a.pdf"_s)), QByteArray("a.pdf"));
        QCOMPARE(prueba::leer(descargas(u"b.pdf"_s)), QByteArray("b.pdf"));
        // The pile is empty because c.jpg was deleted, not returned, and it is removed all the
        // same. The manifest goes too, even though a.pdf was not put back.
        QVERIFY(!QFileInfo::exists(descargas(u"Imágenes"_s)));
        QVERIFY(!QFileInfo::exists(descargas(u".moxel-orden.json"_s)));
    }

    void deshacerDesdeElManifiesto()
    {
        poblar({u"a.pdf"_s, u"b.mp3"_s, u"c.deb"_s});
        const auto antes = prueba::foto(descargas());
        {
            // The inner block destroys this organizer before the next is made, so the manifest is
            // the only record of the moves that is left.
            PcOrganizer primera(_reloj);
            QCOMPARE(correr(primera.ordenar(u"descargas"_s)).voz, u"Listo. 3 archivos."_s);
        }
        const auto org = otraVez();
        QVERIFY(org);
        QCOMPARE(QCoro::waitFor(org->deshacer()), 3);
        QCOMPARE(prueba::foto(descargas()), antes);
    }

    void caidaEntreMovimientos()
    {
        poblar({u"a.pdf"_s, u"b.png"_s, u"c.zip"_s, u"d.txt"_s, u"e.mp4"_s, u"f.exe"_s});
        const auto antes = prueba::foto(descargas());
        PcOrganizer org(_reloj);
        int llamadas = 0;
        qsizetype planeados = -1;
        // The first call reads the manifest before moving anything, and the fourth throws before
        // its move. So exactly three files have moved when the sort breaks off.
        org.mover = [&](const QString &de, const QString &a) {
            if (++llamadas == 1)
                planeados = organizador::leerManifiesto(descargas()).value_or(QList<OrgMovimiento>{}).size();
            if (llamadas == 4)
                throw std::runtime_error("caída");
            return organizador::moverSinPisar(de, a);
        };
        QVERIFY(QCoro::waitFor(lanza(org)));
        QCOMPARE(planeados, 6); // on disk before the first file moved
        // The busy flag must be cleared on the way out of an exception too, or the organizer would
        // refuse later requests.
        QVERIFY(!org.ocupado());
        auto tras = prueba::foto(descargas());
        QVERIFY(tras.remove(u".moxel-orden.json"_s));
        auto quedan = tras.values(), estaban = antes.values();
        std::sort(quedan.begin(), quedan.end());
        std::sort(estaban.begin(), estaban.end());
        QCOMPARE(quedan, estaban); // three moved, three still loose, none lost

        const auto otra = otraVez();
        QVERIFY(otra);
        // The manifest lists six moves but only three took place. The other three have no file at
        // the destination and one at the origin, so they are skipped and not counted.
        QCOMPARE(QCoro::waitFor(otra->deshacer()), 3);
        QCOMPARE(prueba::foto(descargas()), antes);
    }

    void manifiestoHostil_data()
    {
        QTest::addColumn<QByteArray>("manifiesto");
        QTest::addColumn<int>("devueltos");
        QTest::addColumn<bool>("intacto"); // the manifest itself is left alone
        // Builds one manifest entry. {dentro} and {fuera} are replaced in the test body, as the
        // real paths aren't known while the table is built.
        const auto mov = [](const char *o, const char *d, const char *m = "Documentos") {
            return QJsonObject{{u"origen"_s, QString::fromUtf8(o)},
                               {u"destino"_s, QString::fromUtf8(d)},
                               {u"monton"_s, QString::fromUtf8(m)}};
        };
        const auto lista = [](const QList<QJsonObject> &movs) {
            QJsonArray a;
            for (const auto &m : movs)
                a.append(m);
            return QJsonDocument(QJsonObject{{u"movimientos"_s, a}}).toJson();
        };
        // The one entry that can be undone: its file exists in the pile and its original place is
        // free.
        const QJsonObject bueno = mov("{dentro}/propio.pdf", "{dentro}/Documentos/propio.pdf");
        // These three can't be read as a list of moves, so nothing is undone and the manifest
        // stays byte for byte.
        QTest::newRow("no es JSON") << QByteArray("{{ no es json") << 0 << true;
        QTest::newRow("no es un objeto") << QByteArray("[1, 2]") << 0 << true;
        QTest::newRow("movimientos no es lista") << QByteArray(R"({"movimientos": 3})") << 0 << true;
        // The destination is where the undo reads from. Following this entry would pull a file
        // from outside into the folder. As the list itself is readable, the manifest is consumed
        // although no entry is accepted.
        QTest::newRow("destino fuera") << lista({mov("{dentro}/secreto.txt", "{fuera}/secreto.txt")}) << 0 << false;
        // The reverse case: the origin is where the undo writes, and here it would put a file
        // outside the folder.
        QTest::newRow("origen fuera") << lista({mov("{fuera}/propio.pdf", "{dentro}/Documentos/propio.pdf")}) << 0
                                      << false;
        // The text of the path begins with the folder, so comparing prefixes isn't enough; the ..
        // has to be taken into account.
        QTest::newRow("sube con ..") << lista({mov("{dentro}/../fuera/propio.pdf", "{dentro}/Documentos/propio.pdf")})
                                     << 0 << false;
        QTest::newRow(".. en destino") << lista(
            {mov("{dentro}/secreto.txt", "{dentro}/Documentos/../../fuera/secreto.txt")})
                                       << 0 << false;
        // The pile name climbs out too, so origin, pile and destination agree with each other.
        // Checking only that they match would accept it.
        QTest::newRow("montón que sube") << lista({mov("{dentro}/secreto.txt", "{fuera}/secreto.txt", "../fuera")}) << 0
                                         << false;
        // No .. here and the text stays inside the folder, but Enlace is a link to the outside
        // folder, so links have to be considered as well.
        QTest::newRow("enlace hacia fuera")
            << lista({mov("{dentro}/secreto.txt", "{dentro}/Enlace/secreto.txt", "Enlace")}) << 0 << false;
        QTest::newRow("rutas relativas") << lista({mov("propio.pdf", "Documentos/propio.pdf")}) << 0 << false;
        // The sort leaves hidden files alone, so an entry that would restore one can't come from
        // it and is refused, even though the file in the pile exists.
        QTest::newRow("origen oculto") << lista({mov("{dentro}/.bashrc", "{dentro}/Documentos/propio.pdf")}) << 0
                                       << false;
        // A refused entry doesn't stop the ones after it: the second is undone and the count is 1.
        QTest::newRow("uno bueno entre malos")
            << lista({mov("{dentro}/secreto.txt", "{fuera}/secreto.txt"), bueno}) << 1 << false;
    }
    void manifiestoHostil()
    {
        QFETCH(QByteArray, manifiesto);
        QFETCH(int, devueltos);
        QFETCH(bool, intacto);
        const QString fuera = home() + u"/fuera"_s;
        QVERIFY(prueba::crear(fuera + u"/secreto.txt"_s, _reloj.ahora()));
        // Same name as the file in the pile but other content, so an overwrite or a swap would
        // show up in the picture of fuera.
        QVERIFY(prueba::crear(fuera + u"/propio.pdf"_s, _reloj.ahora(), 3600, "ajeno"));
        QVERIFY(prueba::crear(descargas(u"Documentos/propio.pdf"_s), _reloj.ahora()));
        QVERIFY(QFile::link(fuera, descargas(u"Enlace"_s)));
        // Changes the fetched copy in place. The final comparison uses the same variable, so it
        // sees the text that was really written.
        manifiesto.replace("{dentro}", descargas().toUtf8()).replace("{fuera}", fuera.toUtf8());
        QVERIFY(prueba::crear(descargas(u".moxel-orden.json"_s), _reloj.ahora(), 3600, manifiesto));
        const auto fueraAntes = prueba::foto(fuera);
        const auto org = otraVez();
        QVERIFY(org);

        QCOMPARE(QCoro::waitFor(org->deshacer()), devueltos);

        QCOMPARE(prueba::foto(fuera), fueraAntes);
        // propio.pdf is in exactly one of its two places: back in the folder when its entry was
        // accepted, otherwise still in the pile.
        QCOMPARE(QFileInfo::exists(descargas(u"propio.pdf"_s)), devueltos == 1);
        QCOMPARE(QFileInfo::exists(descargas(u"Documentos/propio.pdf"_s)), devueltos == 0);
        QVERIFY(!QFileInfo::exists(descargas(u"secreto.txt"_s)));
        QCOMPARE(QFileInfo::exists(descargas(u".moxel-orden.json"_s)), intacto);
        if (intacto)
            QCOMPARE(prueba::leer(descargas(u".moxel-orden.json"_s)), manifiesto);
    }

    void manifiestoAnteriorSiNadaSeMovio()
    {
        poblar({u"a.pdf"_s});
        // Leftover from an earlier sort. The new plan is written before the first move, so when no
        // move succeeds the earlier bytes have to be put back, not just the plan deleted.
        QVERIFY(prueba::crear(descargas(u".moxel-orden.json"_s), _reloj.ahora(), 3600, "{\"anterior\":1}"));
        PcOrganizer org(_reloj);
        org.mover = [](const QString &, const QString &) { return false; };
        QCOMPARE(correr(org.ordenar(u"descargas"_s)).voz, u"No pude hacerlo."_s);
        QCOMPARE(prueba::leer(descargas(u".moxel-orden.json"_s)), QByteArray("{\"anterior\":1}"));
        QVERIFY(QFileInfo::exists(descargas(u"a.pdf"_s)));
    }

    void manifiestoEnlazadoNoSeEscribeAtraves()
    {
        poblar({u"b.pdf"_s});
        QVERIFY(prueba::crear(home() + u"/ajeno.txt"_s, _reloj.ahora(), 3600, "ajeno"));
        // The manifest's name is a link to a file outside the folder. Opening it for writing would
        // follow the link and replace that file's content, so the sort has to put a regular file
        // in place of the link.
        QVERIFY(QFile::link(home() + u"/ajeno.txt"_s, descargas(u".moxel-orden.json"_s)));
        PcOrganizer org(_reloj);
        QCOMPARE(correr(org.ordenar(u"descargas"_s)).voz, u"Listo. 1 archivos."_s);
        QCOMPARE(prueba::leer(home() + u"/ajeno.txt"_s), QByteArray("ajeno"));
        QVERIFY(!QFileInfo(descargas(u".moxel-orden.json"_s)).isSymLink());
        // The new manifest is complete as well: reading it back gives the moves in memory. If it
        // couldn't be read, the empty list would differ from the one real move.
        QCOMPARE(organizador::leerManifiesto(descargas()).value_or(QList<OrgMovimiento>{}), org.movimientos());
    }
};

// A core application is enough here, since the coroutines need an event loop but no windows.
QTEST_GUILESS_MAIN(TestPcOrganizerDeshacer)
#include "test_pc_organizer_deshacer.moc"
