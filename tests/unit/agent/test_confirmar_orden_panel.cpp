/*
 * Takes an order through the confirm step with a real folder on disk: the organizer finds the
 * folder, its signals move the panel to Confirmar, and the model then sorts or closes. init() runs
 * before each test and leaves the panel waiting, so the tests start from the question already
 * asked. Sorting ends on the result panel, or on no panel when there was nothing to move.
 */
#include "agent/confirmar_orden_panel.h"

#include "reloj_falso.h"
#include "runner_falso.h"

#include "organizador_prueba.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using Tipo = PanelController::PanelTipo;

// The organizer found a folder by name and waits for the user in the confirm panel.
class TestConfirmarOrdenPanel : public QObject
{
    Q_OBJECT

    QTemporaryDir _casa;
    RelojFalso _reloj;
    RunnerFalso _runner;
    std::unique_ptr<PanelController> _panel;
    std::unique_ptr<PcOrganizer> _organizador;
    std::unique_ptr<ConfirmarOrdenModel> _modelo;

    [[nodiscard]] QString proyectos() const { return _casa.filePath(u"Documents/Proyectos 2024"_s); }

private Q_SLOTS:
    void init()
    {
        // The temporary home outlives the single tests, so files left by the one before are wiped
        // here. Removing a folder that does not exist yet also counts as success.
        QVERIFY(QDir(proyectos()).removeRecursively());
        QVERIFY(QDir().mkpath(proyectos()));
        _panel = std::make_unique<PanelController>(_runner, Plataforma::Windows);
        _organizador = std::make_unique<PcOrganizer>(_reloj);
        _organizador->carpetaPersonal = [this] { return _casa.path(); };
        // These connections stand in for the application's wiring and must exist before ordenar()
        // below, whose request for permission is what opens the panel.
        connect(_organizador.get(), &PcOrganizer::permisoPedido, _panel.get(), &PanelController::pedirPermiso);
        connect(_organizador.get(), &PcOrganizer::ordenListo, _panel.get(), &PanelController::mostrarOrden);
        _modelo = std::make_unique<ConfirmarOrdenModel>();
        _modelo->setPanel(_panel.get());
        _modelo->setOrganizador(_organizador.get());
        QCOMPARE(QCoro::waitFor(_organizador->ordenar(u"proyectos"_s)).voz, u"Revisa, por favor."_s);
        QCOMPARE(_panel->tipo(), Tipo::Confirmar);
    }

    void muestraLaCarpeta()
    {
        QCOMPARE(_modelo->nombre(), u"Proyectos 2024"_s);
        QCOMPARE(_modelo->padre(), _casa.filePath(u"Documents"_s));
    }

    void ordenarMuestraElResultado()
    {
        QVERIFY(prueba::crear(proyectos() + u"/plano.pdf"_s, _reloj.ahora()));
        QCoro::waitFor(_modelo->ordenar());
        QCOMPARE(_panel->tipo(), Tipo::Ordenar);
        QVERIFY(QFile::exists(proyectos() + u"/Documentos/plano.pdf"_s));
        QVERIFY(!_modelo->trabajando());
    }

    void nadaQueMoverCierra()
    {
        // The folder is empty after init(), so there is no result to show and the panel closes
        // instead of going to Ordenar.
        QCoro::waitFor(_modelo->ordenar());
        QCOMPARE(_panel->tipo(), Tipo::Ninguno);
    }

    void ahoraNoCierraSinTocarNada()
    {
        QVERIFY(prueba::crear(proyectos() + u"/plano.pdf"_s, _reloj.ahora()));
        _modelo->cerrar();
        QCOMPARE(_panel->tipo(), Tipo::Ninguno);
        QVERIFY(QFile::exists(proyectos() + u"/plano.pdf"_s));
    }
};

QTEST_GUILESS_MAIN(TestConfirmarOrdenPanel)
#include "test_confirmar_orden_panel.moc"
