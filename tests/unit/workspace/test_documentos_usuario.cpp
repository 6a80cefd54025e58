/*
 * Builds small folder trees under a temporary home and checks how DocumentosDelUsuario classifies
 * paths in them and which roots it searches. init() and cleanup() renew the fixture around each
 * test, and iniciar() then creates the _ws that usuario() reaches, so usuario() must not be used
 * before it. Projects are made by dropping an empty marker file, such as go.mod, into a folder.
 */
#include "workspace/documentos_usuario.h"
#include "workspace_prueba.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// Makes missing parent folders first, because QFile::open does not. A failing QVERIFY returns from
// this helper alone, so the calling test runs on, already marked as failed.
void crear(const QString &ruta)
{
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
}

} // namespace

// The rule that tells the user's own documents from programs, caches and projects, and
// the roots the machine search covers, with a temporary folder as the home.
class TestDocumentosUsuario : public WorkspacePrueba
{
    Q_OBJECT

    QString home(const QString &rel = {}) const { return _entorno->ruta(rel); }
    DocumentosDelUsuario &usuario() { return _ws->busqueda().usuario(); }
    void iniciar(Plataforma p)
    {
        _ws = nuevo(p);
        // Both setters come before init(), so whatever it works out sees the fake drives and no
        // volume folders of the real machine.
        usuario().setExisteUnidad([](const QString &u) { return u == u"D:\\" || u == u"E:\\"; });
        usuario().setBasesDeVolumenes({});
        QCoro::waitFor(_ws->init());
    }

private Q_SLOTS:
    void init() { preparar(); }
    void cleanup() { limpiar(); }

    void archivoDelUsuario_data()
    {
        QTest::addColumn<QString>("relativa");
        QTest::addColumn<bool>("esperado");
        QTest::newRow("documento") << u"Documentos/informe.pdf"_s << true;
        QTest::newRow("oculto") << u"Documentos/.informe.pdf"_s << false;
        QTest::newRow("bajo carpeta oculta") << u".config/app/informe.pdf"_s << false;
        QTest::newRow("node_modules") << u"web/node_modules/x/a.pdf"_s << false;
        QTest::newRow("Library") << u"Library/a.pdf"_s << false;
        // The cloud folder wins over both Library folders in the path, the outer and the inner
        // one.
        QTest::newRow("nube de Library") << u"Library/Mobile Documents/com~apple/Library/a.pdf"_s << true;
        QTest::newRow("caché de go") << u"go/pkg/mod/x/a.pdf"_s << false;
        QTest::newRow("paquete de app") << u"Fotos.PhotosLibrary/a.jpg"_s << false;
        QTest::newRow("base de datos") << u"Documentos/a.sqlite3"_s << false;
        QTest::newRow("configuración") << u"Documentos/a.INI"_s << false;
        QTest::newRow("en un proyecto") << u"proyecto/informe.md"_s << false;
        QTest::newRow("bajo un proyecto") << u"proyecto/docs/sub/informe.md"_s << false;
        // A project's own folder still counts as the user's: only what lies below the marker's
        // folder is excluded.
        QTest::newRow("el proyecto mismo") << u"proyecto"_s << true;
        QTest::newRow("fuera de las raíces") << u"/srv/otro/a.pdf"_s << false;
    }
    void archivoDelUsuario()
    {
        QFETCH(QString, relativa);
        QFETCH(bool, esperado);
        iniciar(Plataforma::Linux);
        crear(home(u"proyecto/package.json"_s));
        // A stray marker in the search root itself does not make the home a project.
        crear(home(u"requirements.txt"_s));
        // None of the listed files is created, so the verdict rests on the path and the two
        // markers. A leading slash keeps the path outside the home.
        const QString ruta = relativa.startsWith(u'/') ? relativa : home(relativa);
        QCOMPARE(usuario().esArchivoDelUsuario(ruta), esperado);
    }

    void cacheDeProyectos()
    {
        iniciar(Plataforma::Linux);
        crear(home(u"proyecto/go.mod"_s));
        QVERIFY(usuario().dentroDeUnProyecto(home(u"proyecto/a/b.txt"_s)));
        QVERIFY(usuario().dentroDeUnProyecto(home(u"proyecto/a/b.txt"_s), home()));
        QFile::remove(home(u"proyecto/go.mod"_s));
        // c.txt was not asked about before, so the answer must come from what was kept for
        // proyecto.
        QVERIFY(usuario().dentroDeUnProyecto(home(u"proyecto/c.txt"_s))); // remembered per folder
        QVERIFY(!usuario().dentroDeUnProyecto(home(u"otro/c.txt"_s)));
        QVERIFY(!usuario().dentroDeUnProyecto(u"/srv/proyecto/c.txt"_s));
    }

    void raicesDeLinux()
    {
        iniciar(Plataforma::Linux);
        QDir().mkpath(home(u"media/ana/USB"_s));
        QDir().mkpath(home(u"media/ana/Datos"_s));
        // run/media/ana does not exist and must add no root. Datos is created after USB but
        // expected before it, so the order is by name, with the home first.
        usuario().setBasesDeVolumenes({home(u"media/ana"_s), home(u"run/media/ana"_s)});
        QCOMPARE(usuario().raicesDeBusqueda(),
                 (QStringList{home(), home(u"media/ana/Datos"_s), home(u"media/ana/USB"_s)}));
    }
};

QTEST_GUILESS_MAIN(TestDocumentosUsuario)
#include "test_documentos_usuario.moc"
