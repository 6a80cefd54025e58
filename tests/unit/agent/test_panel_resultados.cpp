/*
 * Drives a results model through a real panel controller and reads back the roles a view would
 * draw. A test pushes files with mostrarResultados, the model takes them over from the controller,
 * and opening a row ends as a call recorded by the fake runner or the fake native channel. The
 * platform passed to usarSistema decides which of those two routes is taken: Windows from init,
 * Linux in the last test. Controller and model are rebuilt before each test, so no selection or
 * opened mark carries over.
 */
#include "agent/panel_resultados.h"

#include "canal_falso.h"
#include "entorno_prueba.h"
#include "reloj_falso.h"
#include "runner_falso.h"

#include <QAbstractItemModelTester>
#include <QSettings>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Rol = PanelResultadosModel::Rol;

namespace {

// The paths are plain data and need not exist on disk. By default an entry is a file that the
// search found inside the workspace.
WsFile archivo(const QString &ruta, bool carpeta = false, bool enWorkspace = true)
{
    WsFile f;
    f.path = ruta;
    f.isDir = carpeta;
    f.inWorkspace = enWorkspace;
    return f;
}

} // namespace

class TestPanelResultados : public QObject
{
    Q_OBJECT

    RunnerFalso _runner;
    // Declared before _modelo, so at destruction the model goes first, while the controller it was
    // handed by raw pointer is still alive.
    std::unique_ptr<PanelController> _panel;
    std::unique_ptr<PanelResultadosModel> _modelo;

    [[nodiscard]] QVariant dato(int fila, Rol rol) const { return _modelo->data(_modelo->index(fila), rol); }

private Q_SLOTS:
    void init()
    {
        // The runner lives as long as the test object, so without this the last() checks could
        // read a call left by an earlier test.
        _runner.llamadas.clear();
        _panel = std::make_unique<PanelController>(_runner, Plataforma::Windows);
        _modelo = std::make_unique<PanelResultadosModel>();
        // Attached before the panel, so it watches the first fill too; an inconsistent row signal
        // becomes a test failure. The model is its parent and deletes it.
        new QAbstractItemModelTester(_modelo.get(), QAbstractItemModelTester::FailureReportingMode::QtTest,
                                     _modelo.get());
        _modelo->usarSistema(_runner, Plataforma::Windows);
        _modelo->setPanel(_panel.get());
    }

    // The word "carpeta" is used only if all entries are folders: one folder and one file give "2
    // archivos". A single entry gets an article instead of a digit.
    void titulo_data()
    {
        QTest::addColumn<QList<WsFile>>("archivos");
        QTest::addColumn<QString>("titulo");
        const WsFile carpeta = archivo(u"C:\\Users\\ana\\Fotos"_s, true);
        const WsFile otra = archivo(u"C:\\Users\\ana\\Viajes"_s, true);
        const WsFile doc = archivo(u"C:\\Users\\ana\\notas.txt"_s);
        QTest::newRow("una carpeta") << QList<WsFile>{carpeta} << u"Encontré una carpeta"_s;
        QTest::newRow("dos carpetas") << QList<WsFile>{carpeta, otra} << u"Encontré 2 carpetas"_s;
        QTest::newRow("carpeta y archivo") << QList<WsFile>{carpeta, doc} << u"Encontré 2 archivos"_s;
        QTest::newRow("un archivo") << QList<WsFile>{doc} << u"Encontré un archivo"_s;
        // The same path three times still counts as three; the title does not remove duplicates.
        QTest::newRow("tres archivos") << QList<WsFile>{doc, doc, doc} << u"Encontré 3 archivos"_s;
    }
    void titulo()
    {
        QFETCH(QList<WsFile>, archivos);
        QFETCH(QString, titulo);
        QCOMPARE(PanelResultadosModel::tituloDe(archivos), titulo);
    }

    void filas()
    {
        // One Windows path and one Linux path in the same list: both must split into name and
        // folder at their own separator.
        _panel->mostrarResultados({archivo(u"C:\\Users\\ana\\Documents\\informe anual.docx"_s),
                                   archivo(u"/home/ana/Moxel/Fotos"_s, true, false)},
                                  u"informe"_s);
        QCOMPARE(_modelo->rowCount(), 2);
        QCOMPARE(_modelo->titulo(), u"Encontré 2 archivos"_s);
        // The query comes back already wrapped in typographic quotes, ready to be shown.
        QCOMPARE(_modelo->consulta(), u"“informe”"_s);
        QCOMPARE(dato(0, Rol::Nombre).toString(), u"informe anual.docx"_s);
        QCOMPARE(dato(0, Rol::Carpeta).toString(), u"C:\\Users\\ana\\Documents"_s);
        QCOMPARE(dato(0, Rol::Icono).toString(), u"description"_s);
        QCOMPARE(dato(1, Rol::Icono).toString(), u"folder"_s);
        QCOMPARE(dato(1, Rol::Carpeta).toString(), u"/home/ana/Moxel"_s);
        // Without a workspace to ask, the search's own mark decides.
        QCOMPARE(dato(0, Rol::FueraDeMoxel).toBool(), false);
        QCOMPARE(dato(1, Rol::FueraDeMoxel).toBool(), true);
        // Row 0 is selected as soon as results arrive, without a call to seleccionar.
        QCOMPARE(dato(0, Rol::Seleccionado).toBool(), true);
        QCOMPARE(dato(1, Rol::Seleccionado).toBool(), false);
        QVERIFY(_modelo->hayArchivos());
    }

    // Both actions take the selected row. Only opening the file sets its Abierto mark; showing its
    // folder leaves the mark alone.
    void abrirMarcaYLaSeleccionManda()
    {
        const QString informe = u"C:\\Users\\ana\\informe anual.docx"_s;
        const QString foto = u"C:\\Users\\ana\\foto.jpg"_s;
        _panel->mostrarResultados({archivo(informe), archivo(foto)}, u"informe"_s);
        _modelo->abrir();
        QCOMPARE(_runner.llamadas.last().programa, u"cmd"_s);
        // The empty argument fills the window title slot of start. Without it a quoted path, as
        // this one with a space would be, is taken for the title.
        QCOMPARE(_runner.llamadas.last().args, (QStringList{u"/c"_s, u"start"_s, QString(), informe}));
        QVERIFY(dato(0, Rol::Abierto).toBool());
        QVERIFY(!dato(1, Rol::Abierto).toBool());

        _modelo->seleccionar(1);
        QCOMPARE(_modelo->seleccion(), 1);
        QVERIFY(dato(1, Rol::Seleccionado).toBool());
        _modelo->abrirCarpeta();
        QCOMPARE(_runner.llamadas.last().programa, u"explorer"_s);
        // explorer expects the path joined to "/select," in one argument; it then shows the folder
        // with the file highlighted.
        QCOMPARE(_runner.llamadas.last().args, QStringList{u"/select,"_s + foto});
        QVERIFY(!dato(1, Rol::Abierto).toBool());

        _modelo->seleccionar(7); // out of range: nothing changes
        QCOMPARE(_modelo->seleccion(), 1);
        QCOMPARE(_panel->tipo(), PanelController::PanelTipo::Resultados); // the panel stays open
    }

    void dobleToqueSeleccionaYAbre()
    {
        _panel->mostrarResultados({archivo(u"C:\\a.txt"_s), archivo(u"C:\\b.txt"_s)}, u"a"_s);
        _modelo->abrirFila(1);
        QCOMPARE(_modelo->seleccion(), 1);
        QCOMPARE(_runner.llamadas.last().args.last(), u"C:\\b.txt"_s);
        QVERIFY(dato(1, Rol::Abierto).toBool());
    }

    // cmd reads & as a command separator, so this name would end in running calc. A different
    // program would be accepted, but here the row must stay unmarked.
    void rutaQueCmdLeeriaComoOrdenNoSeAbre()
    {
        _panel->mostrarResultados({archivo(u"C:\\x&calc.txt"_s)}, u"x"_s);
        _modelo->abrir();
        QVERIFY(_runner.llamadas.isEmpty() || _runner.llamadas.last().programa != u"cmd"_s);
        QVERIFY(!dato(0, Rol::Abierto).toBool());
    }

    // Row 1 was selected and opened in the first list; the second list must not inherit either
    // state just because it has a row 1 too.
    void otroPedidoEmpiezaDeNuevo()
    {
        _panel->mostrarResultados({archivo(u"C:\\a.txt"_s), archivo(u"C:\\b.txt"_s)}, u"a"_s);
        _modelo->abrirFila(1);
        _panel->mostrarResultados({archivo(u"C:\\c.txt"_s), archivo(u"C:\\d.txt"_s)}, u"c"_s);
        QCOMPARE(_modelo->seleccion(), 0);
        QVERIFY(!dato(1, Rol::Abierto).toBool());
        QCOMPARE(dato(0, Rol::Nombre).toString(), u"c.txt"_s);
        // Closing empties the controller; the panel keeps its rows while it fades out.
        _panel->cerrar();
        QCOMPARE(_modelo->rowCount(), 2);
    }

    // The marks given to the two files are the reverse of where they lie, so the test passes only
    // if the path is compared with the workspace root.
    void fueraDeMoxelSegunElWorkspace()
    {
        EntornoPrueba entorno;
        QSettings prefs(entorno.ruta(u"p.ini"_s), QSettings::IniFormat);
        CanalFalso canal;
        canal.responder(u"openPath"_s, QVariant(true));
        canal.responder(u"reveal"_s, QVariant(true));
        RelojFalso reloj;
        WorkspaceService ws(&prefs, canal, _runner, reloj);
        ws.setPlataforma(Plataforma::Linux);
        // The root must be known before the two paths below are built from it, so the coroutine is
        // run to its end here.
        QCoro::waitFor(ws.init());
        QVERIFY(!ws.root().isEmpty());
        _modelo->setWorkspace(&ws);
        _modelo->usarSistema(_runner, Plataforma::Linux);
        const QString dentro = ws.root() + u"/Documentos/plan.md"_s;
        const QString fuera = entorno.ruta(u"Descargas/plan.pdf"_s);
        // The search's own mark is not what decides.
        _panel->mostrarResultados({archivo(dentro, false, false), archivo(fuera, false, true)}, u"plan"_s);
        QCOMPARE(dato(0, Rol::FueraDeMoxel).toBool(), false);
        QCOMPARE(dato(1, Rol::FueraDeMoxel).toBool(), true);

        // On Linux the desktop's handler opens it, through the native channel.
        _runner.llamadas.clear();
        _modelo->abrir();
        QCOMPARE(canal.llamadas.last().first, u"openPath"_s);
        QCOMPARE(canal.llamadas.last().second.value(u"path"_s).toString(), dentro);
        QVERIFY(dato(0, Rol::Abierto).toBool());
        _modelo->abrirCarpeta();
        QCOMPARE(canal.llamadas.last().first, u"reveal"_s);
        // The workspace shares this runner; its log was emptied before opening, so an empty log
        // proves that both actions used the channel alone.
        QVERIFY(_runner.llamadas.isEmpty());
        // ws dies with this function while the model lives on until the next init, so the pointer
        // has to be taken back.
        _modelo->setWorkspace(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestPanelResultados)
#include "test_panel_resultados.moc"
