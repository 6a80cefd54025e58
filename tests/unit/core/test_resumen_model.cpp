/*
 * Publishes statuses through a fake device and checks what the dashboard header derives from them:
 * need percentages, tints and the age text. Signal counts matter as much as values, because an
 * unchanged status must announce nothing. The controller and the model share one fake clock, which
 * moves only when a test advances it.
 */
#include "core/resumen_model.h"

#include "dispositivo_falso.h"
#include "reloj_falso.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using moxel::ConnState;
using Tester = QAbstractItemModelTester;

// The dashboard header: what changes with each status, and only that.
class TestResumenModel : public QObject
{
    Q_OBJECT

    RelojFalso _reloj;
    DispositivoFalso _device;
    std::unique_ptr<MoxelController> _controller;
    // Declared after the controller it points to, so it is destroyed first when the test object
    // goes.
    std::unique_ptr<ResumenModel> _resumen;

    // Publishes a connected status whose report is `edadMin` minutes old. The other fields keep
    // their defaults, so two calls with the same arguments at the same clock time describe the
    // same state.
    void publicar(double descanso, int edadMin)
    {
        DeviceStatus s;
        s.conn = ConnState::Connected;
        s.reportedAt = _reloj.ahora().addSecs(-60 * edadMin);
        s.needs.descanso = descanso;
        _device.publicar(s);
    }

private Q_SLOTS:
    // Qt Test runs this before each test function, giving it a new controller and model. The
    // device and the clock are kept from one test to the next.
    void init()
    {
        _controller = std::make_unique<MoxelController>(&_device, nullptr, _reloj);
        _resumen = std::make_unique<ResumenModel>();
        _resumen->usarReloj(_reloj);
        _resumen->setController(_controller.get());
    }

    void necesidadesYFrescura()
    {
        Tester necesidades(_resumen->necesidades(), Tester::FailureReportingMode::QtTest);
        Tester fichas(_resumen->fichas(), Tester::FailureReportingMode::QtTest);
        QCOMPARE(_resumen->tinteFrescura(), Tinte::Gris);
        QSignalSpy filas(_resumen->necesidades(), &QAbstractItemModel::dataChanged);
        QSignalSpy frescura(_resumen.get(), &ResumenModel::tinteFrescuraChanged);
        QSignalSpy nombre(_resumen.get(), &ResumenModel::nombreChanged);

        publicar(0.5, 0);
        const FilasModel &n = *_resumen->necesidades();
        QCOMPARE(n.cuantos(), 4);
        QCOMPARE(n.valor(0, ResumenModel::NecesidadEtiqueta).toString(), QStringLiteral("Descanso"));
        QCOMPARE(n.valor(0, ResumenModel::NecesidadPorcentaje).toInt(), 50);
        QCOMPARE(filas.size(), 1); // only the rest row moved
        // The third argument of dataChanged is the list of roles. The label stays the same, so
        // only the percentage and the fraction may be listed.
        QCOMPARE(filas.first().at(2).value<QList<int>>(),
                 (QList<int>{ResumenModel::NecesidadPorcentaje, ResumenModel::NecesidadFraccion}));
        QCOMPARE(_resumen->tinteFrescura(), Tinte::Oro);
        QCOMPARE(_resumen->tinteReporte(), Tinte::Gris);
        QCOMPARE(frescura.size(), 1);
        QCOMPARE(nombre.size(), 0); // still "Moxel"

        // The same status again: both counts stay at 1.
        publicar(0.5, 0);
        QCOMPARE(filas.size(), 1);
        QCOMPARE(frescura.size(), 1);

        // At 45 minutes both tints turn orange. While the report was fresh they differed, gold for
        // freshness and grey for the report.
        publicar(0.5, 45);
        QCOMPARE(_resumen->tinteFrescura(), Tinte::Naranja);
        QCOMPARE(_resumen->tinteReporte(), Tinte::Naranja);
        QCOMPARE(frescura.size(), 2);
        QVERIFY(_resumen->fichas()->cuantos() > 0);
    }

    // Hidden in the tray, nothing wakes the app to refresh the age; shown again, the text
    // is right at once rather than up to half a minute later.
    void edadSoloEnPantalla()
    {
        publicar(0.5, 0);
        QCOMPARE(_resumen->ultimoReporte(), QStringLiteral("Moxel reportó recién"));
        QVERIFY(_resumen->enPantalla());

        _resumen->setEnPantalla(false);
        QVERIFY(!_resumen->enPantalla());
        _reloj.avanzar(std::chrono::minutes(5));
        // Created after the clock has moved, so the single signal counted comes from showing the
        // header again.
        QSignalSpy texto(_resumen.get(), &ResumenModel::ultimoReporteChanged);
        _resumen->setEnPantalla(true);
        QVERIFY(_resumen->enPantalla());
        QCOMPARE(texto.size(), 1);
        QCOMPARE(_resumen->ultimoReporte(), QStringLiteral("Moxel reportó hace 5 min"));
    }
};

QTEST_GUILESS_MAIN(TestResumenModel)
#include "test_resumen_model.moc"
