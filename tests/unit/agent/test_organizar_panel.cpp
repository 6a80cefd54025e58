/*
 * Checks how a finished sort is replayed as an animation, and then the panel model that shows it.
 * Moves are packed into groups that take off one after another and land in boxes, one box per
 * destination subfolder; flight state and box counters are computed from the plan and a time in
 * milliseconds, so those tests need no clock. The last two tests sort real files in a temporary
 * home and follow the result through the organizer, the panel and the model, including undoing the
 * sort and opening the folder.
 */
#include "agent/organizar_panel.h"

#include "canal_falso.h"
#include "reloj_falso.h"
#include "runner_falso.h"

#include "organizador_prueba.h"

#include <QAbstractItemModelTester>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

namespace {

// `n` moves whose kind subfolders follow `montones` round and round.
QList<OrgMovimiento> movimientos(int n, const QStringList &montones)
{
    // `montones` must not be empty when `n` is above 0, because the index is taken modulo its
    // size. With two names, f0.x and f2.x go to the first and f1.x to the second.
    QList<OrgMovimiento> r;
    for (int i = 0; i < n; ++i) {
        const QString monton = montones.at(i % montones.size());
        const QString nombre = u"f"_s + QString::number(i) + u".x"_s;
        r.append({u"/d/"_s + nombre, u"/d/"_s + monton + u'/' + nombre, monton});
    }
    return r;
}

} // namespace

class TestOrganizarPanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows with moves fit a duration of groups × step + 460, the flight time of the last group
    // included: 10 × 90 + 460 = 1360, and 34 × 56 + 460 = 2364. The step shrinks as groups are
    // added but stays between 40 and 90 ms.
    void agrupacionYTiempos_data()
    {
        QTest::addColumn<QList<OrgMovimiento>>("moves");
        QTest::addColumn<int>("tamanoGrupo");
        QTest::addColumn<int>("grupos");
        QTest::addColumn<int>("paso");
        QTest::addColumn<int>("duracion");
        QTest::newRow("nada") << QList<OrgMovimiento>{} << 1 << 0 << 0 << 0;
        QTest::newRow("uno") << movimientos(1, {u"Documentos"_s}) << 1 << 1 << 90 << 550;
        QTest::newRow("diez: paso tope 90") << movimientos(10, {u"Audio"_s, u"Video"_s}) << 1 << 10 << 90 << 1360;
        QTest::newRow("34: uno por archivo")
            << movimientos(34, {u"Documentos"_s, u"Imágenes"_s}) << 1 << 34 << 56 << 2364;
        // One file too many for 34 groups of one, so the group size goes up to 2; 35 files then
        // make 17 pairs and a single, 18 groups.
        QTest::newRow("35: de a dos") << movimientos(35, {u"Documentos"_s}) << 2 << 18 << 90 << 2080;
        QTest::newRow("60 en una carpeta") << movimientos(60, {u"Documentos"_s}) << 2 << 30 << 63 << 2350;
        QTest::newRow("60 en tres") << movimientos(60, {u"Audio"_s, u"Otros"_s, u"Video"_s}) << 2 << 30 << 63 << 2350;
        // Fifty different subfolders, m0 to m49. The group size is 2, yet a group does not mix
        // destinations, so each file still flies alone and the 50 groups push the step down to its
        // floor of 40.
        QTest::newRow("50 en 50: paso piso 40") << movimientos(50, [] {
            QStringList m;
            for (int i = 0; i < 50; ++i)
                m << u"m"_s + QString::number(i);
            return m;
        }()) << 2 << 50 << 40 << 2460;
        // 3000 files over 34 groups is 88.2 each, rounded up to 89, which again gives 34 groups.
        QTest::newRow("tres mil") << movimientos(3000, {u"Otros"_s}) << 89 << 34 << 56 << 2364;
    }
    void agrupacionYTiempos()
    {
        QFETCH(QList<OrgMovimiento>, moves);
        const plan_vuelo::Plan plan = plan_vuelo::planear(moves);
        QTEST(plan.tamanoGrupo, "tamanoGrupo");
        QTEST(int(plan.grupos.size()), "grupos");
        QTEST(plan.paso, "paso");
        QTEST(plan.duracion, "duracion");
        int total = 0;
        for (int i = 0; i < plan.grupos.size(); ++i) {
            // Take-offs are evenly spaced from 0, and the group sizes must add up to the number of
            // moves, so no file is lost or counted twice by the grouping.
            QCOMPARE(plan.grupos.at(i).inicio, i * plan.paso);
            total += plan.grupos.at(i).tamano;
        }
        QCOMPARE(total, int(moves.size()));
    }

    void gruposEnOrdenDeSuPrimerMovimiento()
    {
        // 40 moves alternating between two folders: runs of two per folder.
        const plan_vuelo::Plan plan = plan_vuelo::planear(movimientos(40, {u"Imágenes"_s, u"Documentos"_s}));
        // Boxes are sorted by name while groups keep the order of their first move. Group 0
        // therefore points at box 1: f0.x goes to Imágenes, which sorts after Documentos.
        QCOMPARE(plan.cajas, (QStringList{u"Documentos"_s, u"Imágenes"_s}));
        QCOMPARE(plan.grupos.size(), 20);
        QCOMPARE(plan.grupos.at(0).nombre, u"f0.x"_s);
        QCOMPARE(plan.grupos.at(0).tamano, 2);
        QCOMPARE(plan.grupos.at(0).caja, 1);
        // The label names the first file and counts the others, so a group of two reads +1 and a
        // group of one shows the bare name.
        QCOMPARE(plan.grupos.at(0).etiqueta(), u"f0.x  +1"_s);
        QCOMPARE(plan.grupos.at(1).nombre, u"f1.x"_s);
        QCOMPARE(plan.grupos.at(1).caja, 0);
        // Group 0 holds f0 and f2, group 1 holds f1 and f3, so the third group begins at f4.
        QCOMPARE(plan.grupos.at(2).nombre, u"f4.x"_s);
        QCOMPARE(plan_vuelo::planear(movimientos(1, {u"Audio"_s})).grupos.first().etiqueta(), u"f0.x"_s);
    }

    void cajasEnOrdenAlfabetico()
    {
        const auto plan =
            plan_vuelo::planear(movimientos(4, {u"Otros"_s, u"Instaladores"_s, u"Imágenes"_s, u"Audio"_s}));
        // Imágenes comes before Instaladores by its second letter, so the accent plays no part in
        // this order.
        QCOMPARE(plan.cajas, (QStringList{u"Audio"_s, u"Imágenes"_s, u"Instaladores"_s, u"Otros"_s}));
    }

    void vuelo_data()
    {
        QTest::addColumn<int>("tiempo");
        QTest::addColumn<bool>("enVuelo");
        QTest::addColumn<double>("avance");
        QTest::addColumn<double>("escala");
        QTest::addColumn<double>("opacidad");
        // The group takes off at 100 ms.
        QTest::newRow("antes") << 50 << false << 0.0 << 1.0 << 1.0;
        QTest::newRow("despegue") << 100 << true << 0.0 << 1.0 << 1.0;
        // 230 of the 460 ms have passed, half the flight. Progress is the cube of that, 0.5³ =
        // 0.125, and the scale drops by a quarter of the progress: 1 − 0.25 × 0.125 = 0.96875.
        QTest::newRow("mitad") << 330 << true << 0.125 << 0.96875 << 1.0;
        // 391 / 460 = 0.85, and 0.85³ = 0.614125. Fading begins in the last quarter of the time,
        // so the opacity is (1 − 0.85) / 0.25 = 0.6.
        QTest::newRow("último cuarto") << 491 << true << 0.614125 << 0.84646875 << 0.6;
        // 100 + 460 = 560 is the moment of landing, and at that very millisecond the group no
        // longer counts as in flight.
        QTest::newRow("aterrizado") << 560 << false << 1.0 << 0.75 << 0.0;
    }
    void vuelo()
    {
        QFETCH(int, tiempo);
        // File name, three files, box 0, take-off at 100 ms.
        plan_vuelo::Grupo g{u"a.pdf"_s, 3, 0, 100};
        const plan_vuelo::Vuelo v = plan_vuelo::vueloEn(g, tiempo);
        QTEST(v.enVuelo, "enVuelo");
        QFETCH(double, avance);
        QFETCH(double, escala);
        QFETCH(double, opacidad);
        // An absolute tolerance, because the relative comparison QCOMPARE uses for doubles does
        // not work when one side is 0.0.
        QVERIFY(qAbs(v.avance - avance) < 1e-9);
        QVERIFY(qAbs(v.escala - escala) < 1e-9);
        QVERIFY(qAbs(v.opacidad - opacidad) < 1e-9);
    }

    void contadores()
    {
        const auto plan = plan_vuelo::planear(movimientos(3, {u"Video"_s, u"Audio"_s}));
        // Groups: f0 (Video) at 0, f1 (Audio) at 90, f2 (Video) at 180; boxes Audio, Video.
        QCOMPARE(plan_vuelo::contadores(plan, 0), (QList<int>{0, 0}));
        // Landing is take-off plus 460, and the landing moment itself counts: f0 is in at 460, f1
        // at 90 + 460 = 550 and f2 at 640, before the plan ends at 3 × 90 + 460 = 730.
        QCOMPARE(plan_vuelo::contadores(plan, 460), (QList<int>{0, 1}));
        QCOMPARE(plan_vuelo::contadores(plan, 550), (QList<int>{1, 1}));
        QCOMPARE(plan_vuelo::contadores(plan, plan.duracion), (QList<int>{1, 2}));
    }

    void mensajeDeshacer_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("mensaje");
        // The noun follows the number, and 0 replaces the whole sentence with the failure text,
        // leaving the folder out.
        QTest::newRow("uno") << 1 << u"Devolví 1 archivo a C:\\Users\\ana\\Downloads."_s;
        QTest::newRow("varios") << 12 << u"Devolví 12 archivos a C:\\Users\\ana\\Downloads."_s;
        QTest::newRow("nada") << 0 << u"No pude devolver nada."_s;
    }
    void mensajeDeshacer()
    {
        QFETCH(int, n);
        QTEST(OrganizarPanelModel::mensajeDeshacer(n, u"C:\\Users\\ana\\Downloads"_s), "mensaje");
    }

    // A real sort of a throw-away Downloads folder, shown, opened and undone from the panel.
    void deshacerDesdeElPanel()
    {
        QTemporaryDir casa;
        RelojFalso reloj;
        const QString descargas = casa.filePath(u"Downloads"_s);
        QVERIFY(prueba::crear(descargas + u"/foto.jpg"_s, reloj.ahora()));
        RunnerFalso runner;
        PanelController panel(runner, Plataforma::Windows);
        PcOrganizer organizador(reloj);
        organizador.carpetaPersonal = [&casa] { return casa.path(); };
        QObject::connect(&organizador, &PcOrganizer::ordenListo, &panel, &PanelController::mostrarOrden);
        OrganizarPanelModel modelo;
        // Watches the group model through the whole test and reports a test failure if its signals
        // and its rows ever disagree.
        QAbstractItemModelTester probador(modelo.grupos(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        modelo.usarSistema(runner, Plataforma::Windows);
        // The model is attached to both before the sort runs, so the plan reaches it through the
        // panel's change, as the spy on planNuevo confirms.
        modelo.setOrganizador(&organizador);
        modelo.setPanel(&panel);
        QSignalSpy planes(&modelo, &OrganizarPanelModel::planNuevo);
        QSignalSpy avisos(&panel, &PanelController::aviso);

        QCOMPARE(QCoro::waitFor(organizador.ordenar(u"descargas"_s)).voz, u"Listo. 1 archivos."_s);
        QCOMPARE(panel.tipo(), PanelController::PanelTipo::Ordenar);
        QCOMPARE(planes.size(), 1);
        QCOMPARE(modelo.titulo(), u"Ordené 1 archivos"_s);
        QCOMPARE(modelo.nombreCarpeta(), u"Downloads"_s);
        QCOMPARE(modelo.cajas(), QStringList{u"Imágenes"_s});
        QCOMPARE(modelo.duracion(), 550);
        QCOMPARE(modelo.grupos()->cuantos(), 1);
        QCOMPARE(modelo.grupos()->valor(0, OrganizarPanelModel::GrupoEtiqueta).toString(), u"foto.jpg"_s);
        QCOMPARE(modelo.grupos()->valor(0, OrganizarPanelModel::GrupoCaja).toInt(), 0);
        QVERIFY(modelo.hayMovimientos());
        // The single group took off at 0, so at 460 it has just landed: the counter is 1 and the
        // flight is over.
        modelo.setTiempo(460);
        QCOMPARE(modelo.contadores(), QVariantList{1});
        QCOMPARE(modelo.vuelo(0).value(u"enVuelo"_s).toBool(), false);

        modelo.abrirCarpeta();
        QCOMPARE(runner.llamadas.last().programa, u"explorer"_s);
        QCOMPARE(runner.llamadas.last().args, QStringList{organizador.carpeta()});

        QCoro::waitFor(modelo.deshacer());
        QVERIFY(QFile::exists(descargas + u"/foto.jpg"_s));
        QCOMPARE(avisos.size(), 1);
        QCOMPARE(avisos.first().at(0).toString(), u"Devolví 1 archivo a "_s + organizador.carpeta() + u"."_s);
        // The second argument marks a failure: false for this notice, true for the one at the end.
        QCOMPARE(avisos.first().at(1).toBool(), false);
        QCOMPARE(panel.tipo(), PanelController::PanelTipo::Ninguno);
        QVERIFY(!modelo.hayMovimientos());

        // Nothing left to put back: the failure, in red.
        panel.mostrarOrden();
        // The undo above used up the moves, so this one returns nothing and takes the zero branch
        // of mensajeDeshacer().
        QCoro::waitFor(modelo.deshacer());
        QCOMPARE(avisos.last().at(0).toString(), u"No pude devolver nada."_s);
        QCOMPARE(avisos.last().at(1).toBool(), true);
    }

    void abrirCarpetaEnLinuxPorElCanal()
    {
        QTemporaryDir casa;
        RelojFalso reloj;
        QVERIFY(prueba::crear(casa.filePath(u"Downloads/a.pdf"_s), reloj.ahora()));
        PcOrganizer organizador(reloj);
        organizador.carpetaPersonal = [&casa] { return casa.path(); };
        QCoro::waitFor(organizador.ordenar(u"descargas"_s));
        RunnerFalso runner;
        OrganizarPanelModel modelo;
        modelo.usarSistema(runner, Plataforma::Linux);
        // The sort ended before the model was attached, so the folder opened below is the one the
        // organizer still remembers.
        modelo.setOrganizador(&organizador);
        QSettings prefs(casa.filePath(u"p.ini"_s), QSettings::IniFormat);
        CanalFalso canal;
        WorkspaceService ws(&prefs, canal, runner, reloj);
        modelo.setWorkspace(&ws);
        modelo.abrirCarpeta();
        QCOMPARE(canal.llamadas.last().first, u"openPath"_s);
        QCOMPARE(canal.llamadas.last().second.value(u"path"_s).toString(), organizador.carpeta());
        // `ws` is declared after `modelo` and so is destroyed first; letting go of it here keeps
        // the model from holding a dead pointer.
        modelo.setWorkspace(nullptr);
    }
};

QTEST_GUILESS_MAIN(TestOrganizarPanel)
#include "test_organizar_panel.moc"
