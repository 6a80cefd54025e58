/*
 * Checks the row list that the Ideas model builds from the notes a service holds, and what the
 * model does when a note cannot be saved. Notes come from a scripted server through a real service
 * and controller, so a fetch goes the whole way from the HTTP answer to the rows. Tests write the
 * robot id into the settings before building the controller, then the service and the model on
 * top. The scripted base class provides the server and the table of answers by path, set up again
 * by armarServicio() in init().
 */
#include "ideas/ideas_model.h"
#include "ideas/notas_service.h"
#include "link/moxel_http.h"
#include "robot/moxel_controller.h"

#include "dispositivo_falso.h"
#include "entorno_prueba.h"
#include "reloj_falso.h"
#include "servicio_guionado.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

// The Ideas screen's view-model over the ideas service talking to a fake service.
class TestIdeasModel
    : public QObject
    , ConServicioGuionado
{
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> _entorno;
    // Made anew by init(), so a test that writes no robot id runs with no linked robot.
    std::unique_ptr<QSettings> _prefs;
    // Noon on 10 March 2026; the notes dated with a() are placed around this day.
    RelojFalso _reloj{QDateTime(QDate(2026, 3, 10), QTime(12, 0))};
    DispositivoFalso _device;

    // Seconds since the epoch for a day and hour of March 2026, in local time like the clock
    // above, so day and hour labels agree in any zone.
    static qint64 a(int dia, int hora) { return QDateTime(QDate(2026, 3, dia), QTime(hora, 0)).toSecsSinceEpoch(); }

private Q_SLOTS:
    void init()
    {
        _entorno = std::make_unique<EntornoPrueba>();
        _prefs = std::make_unique<QSettings>(_entorno->ruta(QStringLiteral("p.ini")), QSettings::IniFormat);
        armarServicio();
    }

    void filasPorDia()
    {
        _prefs->setValue("robotDeviceId", "moxel-00c0de");
        // Controller, service and model are locals declared in order of use. They are destroyed in
        // reverse, so none outlives what it points at.
        MoxelController robot(&_device, _prefs.get(), _reloj);
        NotasService c(&robot);
        IdeasModel m;
        // The fake clock decides which day is called "Hoy"; with the real one the labels would
        // depend on the date of the run.
        m.usarReloj(_reloj);
        // In this mode a broken model rule is reported as a test failure.
        QAbstractItemModelTester tester(m.filas(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        m.setServicio(&c);
        QVERIFY(m.vacia());
        QVERIFY(!m.cargando());
        // The empty note and the closing button are rows of the list.
        QCOMPARE(m.filas()->rowCount(), 2);
        QCOMPARE(m.filas()->valor(0, IdeasModel::Tipo).toInt(), int(IdeasModel::FilaVacia));
        QCOMPARE(m.filas()->valor(1, IdeasModel::Tipo).toInt(), int(IdeasModel::FilaPie));
        // The placeholders are filled in order: two notes on the 10th, at 11:00 and 9:00, and one
        // on the 9th at 20:00. Only the second has a source and a topic.
        _guion["/notas"] = {200,
                            QStringLiteral(R"({"notas":[{"id":1,"texto":"a","created_s":%1},
            {"id":2,"texto":"b","created_s":%2,"fuente":"pc","tema":"casa"},{"id":3,"texto":"c","created_s":%3}]})")
                                .arg(a(10, 11))
                                .arg(a(10, 9))
                                .arg(a(9, 20))
                                .toUtf8()};
        QCoro::waitFor(c.fetchNotas());
        const FilasModel *f = m.filas();
        // Three notes take six rows: 0 is the "Hoy" heading, 1 and 2 its notes, 3 the "Ayer"
        // heading, 4 its note and 5 the closing row.
        QCOMPARE(f->rowCount(), 6);
        QCOMPARE(f->valor(5, IdeasModel::Tipo).toInt(), int(IdeasModel::FilaPie));
        QCOMPARE(f->valor(0, IdeasModel::Tipo).toInt(), int(IdeasModel::FilaDia));
        QCOMPARE(f->valor(0, IdeasModel::Dia).toString(), QStringLiteral("Hoy"));
        QCOMPARE(f->valor(2, IdeasModel::Texto).toString(), QStringLiteral("b"));
        QCOMPARE(f->valor(2, IdeasModel::PorVoz).toBool(), false);
        QCOMPARE(f->valor(2, IdeasModel::Tema).toString(), QStringLiteral("casa"));
        // A note with no "fuente" counts as spoken, while the "pc" one above does not.
        QCOMPARE(f->valor(1, IdeasModel::PorVoz).toBool(), true);
        QCOMPARE(f->valor(1, IdeasModel::Hora).toString(), QStringLiteral("11:00"));
        QCOMPARE(f->valor(3, IdeasModel::Dia).toString(), QStringLiteral("Ayer"));
        QVERIFY(!m.vacia());
    }

    void spinnerSoloConListaVacia()
    {
        _prefs->setValue("robotDeviceId", "moxel-00c0de");
        MoxelController robot(&_device, _prefs.get(), _reloj);
        NotasService c(&robot);
        IdeasModel m;
        m.setServicio(&c);
        _guion["/notas"] = {200, "", true}; // never answers
        QSignalSpy cargando(&m, &IdeasModel::cargandoChanged);
        // Not waited for, since the answer never comes. The coroutine has already run up to its
        // request, so the loading state can be seen on the next line.
        auto t = c.fetchNotas();
        QVERIFY(m.cargando());
        // While the first read is under way the list is not called empty, and row 0 is the spinner
        // and not the empty note.
        QVERIFY(!m.vacia());
        QCOMPARE(m.filas()->valor(0, IdeasModel::Tipo).toInt(), int(IdeasModel::FilaCargando));
        Q_UNUSED(t);
    }

    void guardar()
    {
        IdeasModel m;
        // Text of only spaces becomes an empty string, surrounding spaces are trimmed, and 500
        // characters are cut to 400.
        QCOMPARE(IdeasModel::paraGuardar(QStringLiteral("   ")), QString());
        QCOMPARE(IdeasModel::paraGuardar(QStringLiteral("  hola ")), QStringLiteral("hola"));
        QCOMPARE(IdeasModel::paraGuardar(QString(500, 'x')).size(), 400);
        // No linked robot: nothing is sent and the screen says so.
        MoxelController robot(&_device, _prefs.get(), _reloj);
        NotasService c(&robot);
        m.setServicio(&c);
        QSignalSpy avisos(&m, &IdeasModel::aviso);
        // The refusal comes back as false and also as one notice, whose second argument is true
        // here.
        QVERIFY(!QCoro::waitFor(m._guardar(QStringLiteral("idea"))));
        QCOMPARE(avisos.size(), 1);
        QCOMPARE(avisos[0][0].toString(), QStringLiteral("No se pudo guardar."));
        QVERIFY(avisos[0][1].toBool());
        // The save stopped before the network: not even a request that failed was recorded.
        QVERIFY(_servidor->pedidos.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestIdeasModel)
#include "test_ideas_model.moc"
