/*
 * Drives the settings view against scripted HTTP answers, a fake clock and a settings file made
 * anew for each test. init() builds the controller on those pieces, and vista() attaches a view to
 * it and opens it. The tests then act on the view and compare what it shows at once with what the
 * controller holds after the answer. Time moves only through _reloj.avanzar(), so the two-second
 * notice is checked to the millisecond.
 */
#include "integrations/ajustes_vista.h"
#include "link/moxel_http.h"

#include "dispositivo_falso.h"
#include "entorno_prueba.h"
#include "reloj_falso.h"
#include "servicio_guionado.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

// The settings view: the advance-notice chips and saving the robot id.
class TestAjustesVista
    : public QObject
    , ConServicioGuionado
{
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> _entorno;
    std::unique_ptr<QSettings> _prefs;
    RelojFalso _reloj;
    DispositivoFalso _device;
    // Declared after the settings, clock and device it is given, so it is destroyed before them.
    std::unique_ptr<MoxelController> _controller;

    std::unique_ptr<AjustesVista> vista()
    {
        // The clock and the controller go in before abrir(), because opening already reads the
        // notice through the controller.
        auto v = std::make_unique<AjustesVista>();
        v->usarReloj(_reloj);
        v->setController(_controller.get());
        v->abrir();
        return v;
    }

private Q_SLOTS:
    void init()
    {
        _entorno = std::make_unique<EntornoPrueba>();
        _prefs = std::make_unique<QSettings>(_entorno->ruta(u"p.ini"_s), QSettings::IniFormat);
        // Stored before the controller is built, so the view starts with this id in its field.
        _prefs->setValue(u"robotDeviceId"_s, u"moxel-00c0de"_s);
        armarServicio();
        _guion = {{"/reminders/aviso", {200, R"({"aviso_min":0})"}},
                  {"/vinculo/estado", {200, R"({"device":"moxel-00d9b4"})"}}};
        _controller = std::make_unique<MoxelController>(&_device, _prefs.get(), _reloj);
    }
    // Drops the controller before the next init() replaces the QSettings whose pointer it was
    // given.
    void cleanup() { _controller.reset(); }

    void avisos()
    {
        auto v = vista();
        // Stays attached for the whole test, so the changes of selection below are checked for
        // model consistency too.
        QAbstractItemModelTester t(v->avisos(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QStringList etiquetas;
        for (int i = 0; i < v->avisos()->rowCount(); ++i)
            etiquetas << v->avisos()->index(i).data(AvisoOpcionesModel::Etiqueta).toString();
        QCOMPARE(etiquetas,
                 (QStringList{u"A la hora"_s, u"5 min antes"_s, u"10 min antes"_s, u"15 min antes"_s, u"30 min antes"_s,
                              u"1 hora antes"_s}));
        // Opening reads the notice: 0 selects "A la hora" and shows the extra line.
        QTRY_VERIFY(v->sinAviso());
        QVERIFY(v->avisos()->index(0).data(AvisoOpcionesModel::Elegida).toBool());

        // The checks right after this call run before any answer can be processed: the chip moves
        // first and the controller's value follows.
        v->elegirAviso(60);
        QVERIFY(!v->sinAviso());
        QVERIFY(v->avisos()->index(5).data(AvisoOpcionesModel::Elegida).toBool());
        QTRY_COMPARE(_controller->avisoMin(), 60);

        // The service refuses: the chip goes back.
        _guion.insert("/reminders/aviso", {500, "{}"});
        v->elegirAviso(15);
        QVERIFY(v->avisos()->index(3).data(AvisoOpcionesModel::Elegida).toBool());
        // Row 5 is the hour accepted just before, so a refusal returns to the last accepted value,
        // not to the 0 read on opening.
        QTRY_VERIFY(v->avisos()->index(5).data(AvisoOpcionesModel::Elegida).toBool());
        QCOMPARE(_controller->avisoMin(), 60);
    }

    void guardar_data()
    {
        QTest::addColumn<QString>("tecleado");
        QTest::addColumn<bool>("puede");
        QTest::newRow("el mismo") << u"moxel-00c0de"_s << false;
        // Surrounding blanks don't count as a change: once trimmed, this is the stored id.
        QTest::newRow("el mismo con blancos") << u"  moxel-00c0de "_s << false;
        QTest::newRow("otro") << u" D9B4 "_s << true;
        // An empty field differs from the stored id, so clearing the id can be saved.
        QTest::newRow("vacío") << u"   "_s << true;
    }
    void guardar()
    {
        QFETCH(QString, tecleado);
        QFETCH(bool, puede);
        auto v = vista();
        QCOMPARE(v->texto(), u"moxel-00c0de"_s);
        QVERIFY(!v->puedeGuardar());
        v->setTexto(tecleado);
        QTEST(v->puedeGuardar(), "puede");
        // Called whether or not saving is allowed, as Enter does, so the method itself has to
        // refuse an unchanged id.
        v->_guardarId();
        QCOMPARE(v->guardado(), puede);
        if (!puede)
            QCOMPARE(_controller->robotId(), u"moxel-00c0de"_s); // Enter did nothing
    }

    void guardadoDosSegundos()
    {
        auto v = vista();
        v->setTexto(u"D9B4"_s);
        QSignalSpy guardado(v.get(), &AjustesVista::guardadoChanged);
        v->_guardarId();
        QVERIFY(v->guardado());
        // The field then shows the id as the controller stored it.
        QTRY_COMPARE(v->texto(), u"moxel-00d9b4"_s);
        QCOMPARE(_controller->robotId(), u"moxel-00d9b4"_s);
        QVERIFY(!v->puedeGuardar());
        // 1999 ms and then 1 ms more pin the limit: the notice is still up just before 2000 ms and
        // gone exactly at it.
        _reloj.avanzar(1999ms);
        QVERIFY(v->guardado());
        _reloj.avanzar(1ms);
        QVERIFY(!v->guardado());
        // One change when the notice appears and one when it goes.
        QCOMPARE(guardado.size(), 2);

        // A second save restarts the 2 s; a view gone before that leaves nothing behind.
        v->setTexto(u"moxel-00c0de"_s);
        v->_guardarId();
        _reloj.avanzar(1500ms);
        v->setTexto(u"abc"_s);
        v->_guardarId();
        // The second save came at 1500 ms, which moves the end from 2000 to 3500 ms; at 3000 ms
        // the notice must still be up.
        _reloj.avanzar(1500ms);
        QVERIFY(v->guardado());
        v.reset();
        // Takes the clock to 4000 ms, past the end at 3500, with the view already destroyed.
        _reloj.avanzar(1s);
        QCOMPARE(_reloj.pendientes(), 0);
    }
};

QTEST_GUILESS_MAIN(TestAjustesVista)
#include "test_ajustes_vista.moc"
