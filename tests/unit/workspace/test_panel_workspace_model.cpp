/*
 * Exercises the panel's view model in its two states: with no service behind it, and with one that
 * goes from not started to listed. The second test hands the service over before init, so the
 * texts, path and count checked afterwards show that the model follows the service's changes.
 */
#include "workspace/panel_workspace_model.h"

#include "archivos_prueba.h"
#include "workspace_prueba.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

class TestPanelWorkspaceModel : public WorkspacePrueba
{
    Q_OBJECT

private Q_SLOTS:
    void init() { preparar(); }
    void cleanup() { limpiar(); }

    void sinServicio()
    {
        PanelWorkspaceModel m;
        QVERIFY(!m.hayServicio());
        QCOMPARE(m.textos().size(), 2);
        QVERIFY(m.textos().first().startsWith(u"El Workspace es la carpeta local"_s));
        QVERIFY(!m.botones());
    }

    void conServicio()
    {
        _ws = nuevo();
        PanelWorkspaceModel m;
        m.setWorkspace(_ws.get());
        QCOMPARE(m.ruta(), u"Sin ruta asignada"_s);
        QVERIFY(!m.botones());
        QSignalSpy cuantos(&m, &PanelWorkspaceModel::cuantosChanged);
        QCoro::waitFor(_ws->init());
        archivos_prueba::escribirArchivo(root() + u"/Notas/a.md"_s);
        QCoro::waitFor(_ws->refrescar());
        QCOMPARE(m.ruta(), root());
        QVERIFY(m.botones());
        QCOMPARE(m.cuantos(), u"2 archivos organizados"_s); // the note and the readme
        // Only a lower bound: init and refrescar can both change the count, and how often they
        // signal is left open.
        QVERIFY(cuantos.size() >= 1);
        QCOMPARE(m.textos(),
                 QStringList{u"Es la carpeta segura en tu disco donde Moxel genera documentos, tablas, notas y "
                             u"presentaciones."_s});
        QCOMPARE(m.textoAbrir(), u"Abrir en Archivos"_s);
        // No event loop runs before the next check, so the request must reach the channel before
        // anclar returns.
        m.anclar();
        QCOMPARE(_canal.llamadas.last().first, u"addToSidebar"_s);
    }
};

QTEST_GUILESS_MAIN(TestPanelWorkspaceModel)
#include "test_panel_workspace_model.moc"
