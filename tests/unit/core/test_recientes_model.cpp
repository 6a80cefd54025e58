/*
 * Follows one workspace through a RecientesModel: preparing, freshly created, with a file added,
 * and listed again unchanged. The WorkspaceService does the listing and the model turns it into
 * rows, while fakes replace the channel, the runner and the clock. The steps build on each other,
 * since the row counts go on from the readme that init() leaves.
 */
#include "core/recientes_model.h"

#include "canal_falso.h"
#include "entorno_prueba.h"
#include "reloj_falso.h"
#include "runner_falso.h"

#include <QAbstractItemModelTester>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <qcorotask.h>

using namespace std::chrono_literals;
using namespace Qt::Literals::StringLiterals;

// The dashboard's files card follows the workspace listing.
class TestRecientesModel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sigueAlWorkspace()
    {
        EntornoPrueba entorno;
        QSettings prefs(entorno.ruta(u"p.ini"_s), QSettings::IniFormat);
        CanalFalso canal;
        // The reply is set up before init() runs, so it is ready if the service asks for a folder
        // icon.
        canal.responder(u"setFolderIcon"_s, QVariant(true));
        RunnerFalso runner;
        RelojFalso reloj;
        WorkspaceService ws(&prefs, canal, runner, reloj);
        // Pins the platform, so the expected values do not depend on the machine running the test.
        ws.setPlataforma(Plataforma::Linux);

        RecientesModel modelo;
        QAbstractItemModelTester probador(&modelo, QAbstractItemModelTester::FailureReportingMode::QtTest);
        modelo.usarReloj(reloj);
        modelo.setWorkspace(&ws);
        QCOMPARE(modelo.vacio(), u"Preparando el workspace…"_s);
        // Attached after the first text is read and before init(), so it counts just the change
        // from preparing to empty.
        QSignalSpy vacio(&modelo, &RecientesModel::vacioChanged);
        QCoro::waitFor(ws.init());
        QCOMPARE(vacio.size(), 1);
        QCOMPARE(modelo.vacio(), u"El workspace esta vacio.\nCrea algo desde Archivos."_s);
        QCOMPARE(modelo.cuantos(), 1); // the readme the workspace writes

        QFile archivo(ws.root() + u"/Documentos/informe.pdf"_s);
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        archivo.close();
        QSignalSpy cuantos(&modelo, &RecientesModel::cuantosChanged);
        // Calls the slot by name to report a change in the folder. The listing is delayed, so the
        // clock has to move before the model can follow.
        QMetaObject::invokeMethod(&ws, "alCambiar");
        reloj.avanzar(400ms);
        QTRY_COMPARE(cuantos.size(), 1);
        QCOMPARE(modelo.cuantos(), 2);
        // Looks the row up by name, so the test does not depend on the order of the rows.
        const QModelIndexList hallados =
            modelo.match(modelo.index(0), RecientesModel::Nombre, u"informe.pdf"_s, 1, Qt::MatchExactly);
        QCOMPARE(hallados.size(), 1);
        const QModelIndex fila = hallados.first();
        QCOMPARE(fila.data(RecientesModel::Icono).toString(), u"picture_as_pdf"_s);
        QVERIFY(fila.data(RecientesModel::Cuando).toString().startsWith(u"PDF · "_s));
        // The file was closed without writing, and a size of zero bytes is shown as a dash.
        QCOMPARE(fila.data(RecientesModel::Tamano).toString(), u"—"_s);
        QCOMPARE(modelo.gestor(), u"Archivos"_s);
        QCOMPARE(fila.data(RecientesModel::Ruta).toString(), archivo.fileName());

        // The same listing again touches no row.
        QSignalSpy filas(&modelo, &QAbstractItemModel::dataChanged);
        QSignalSpy reinicios(&modelo, &QAbstractItemModel::modelReset);
        // The refresh has ended when this returns, so the zero counts below mean that nothing was
        // announced, not that it is still under way.
        QCoro::waitFor(ws.refrescar());
        QCOMPARE(filas.size(), 0);
        QCOMPARE(reinicios.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestRecientesModel)
#include "test_recientes_model.moc"
