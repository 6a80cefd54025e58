#include "link/moxel_http.h"
#include "music/multimedia_model.h"
#include "music/musica_service.h"
#include "robot/moxel_controller.h"

#include "dispositivo_falso.h"
#include "entorno_prueba.h"
#include "reloj_falso.h"
#include "servidor_falso.h"

#include <QAbstractItemModelTester>
#include <QTest>

// The Multimedia view's model: chips, status labels, the drop overlay and folders.
class TestMultimediaModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<EntornoPrueba> _entorno;
    std::unique_ptr<QSettings> _prefs;
    std::unique_ptr<ServidorFalso> _servidor;
    RelojFalso _reloj;
    DispositivoFalso _device;

private Q_SLOTS:
    void init()
    {
        _entorno = std::make_unique<EntornoPrueba>();
        _prefs = std::make_unique<QSettings>(_entorno->ruta(QStringLiteral("p.ini")), QSettings::IniFormat);
        _servidor = std::make_unique<ServidorFalso>();
        _servidor->responder = [](const ServidorFalso::Pedido &p) {
            if (p.ruta.startsWith("/musica/sd/lista"))
                return ServidorFalso::Guion{
                    200, R"({"pistas":[{"c":"rock","n":"Uno","f":"uno.mp3"},{"c":"Ábaco","n":"Dos","f":"dos.mp3"}]})"};
            return ServidorFalso::Guion{404, "{}"};
        };
        moxel_http::configurar({_servidor->base(), {}});
    }

    void etiquetas_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QString>("etiqueta");
        QTest::addColumn<QColor>("color");
        QTest::newRow("subiendo") << "subiendo"
                                  << ""
                                  << "Subiendo…" << QColor("#4FC3F7");
        QTest::newRow("cola") << "en_cola"
                              << ""
                              << "En cola" << QColor(255, 255, 255, 115);
        QTest::newRow("procesando") << "procesando"
                                    << ""
                                    << "Convirtiendo…" << QColor("#F5A623");
        QTest::newRow("listo") << "listo"
                               << ""
                               << "Esperando a Moxel" << QColor("#F5A623");
        QTest::newRow("en moxel") << "en_moxel"
                                  << ""
                                  << "En Moxel" << QColor("#3DB87A");
        QTest::newRow("error") << "error"
                               << "sin conexion con el servidor"
                               << "Error: sin conexion con el servidor" << QColor("#EF5350");
        QTest::newRow("error mudo") << "error"
                                    << ""
                                    << "Error" << QColor("#EF5350");
        QTest::newRow("raro") << "otro"
                              << ""
                              << "Error" << QColor("#EF5350");
    }

    void etiquetas()
    {
        QFETCH(QString, estado);
        QFETCH(QString, mensaje);
        QTEST(MultimediaModel::etiqueta({"x", {}, "n", estado, mensaje}), "etiqueta");
        QTEST(MultimediaModel::color(estado), "color");
    }

    void vistaConRobot()
    {
        MusicaService musica(_prefs.get());
        MultimediaModel m;
        m.usarReloj(_reloj);
        QAbstractItemModelTester t1(m.pistas(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester t2(m.carpetas(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        MoxelController sinId(&_device, _prefs.get(), _reloj);
        m.setMusica(&musica);
        m.setController(&sinId);
        QVERIFY(m.sinRobot());

        _prefs->setValue("robotDeviceId", "moxel-00c0de");
        MoxelController c(&_device, _prefs.get(), _reloj);
        MultimediaModel v;
        v.usarReloj(_reloj);
        v.setMusica(&musica);
        v.setController(&c);
        QVERIFY(!v.sinRobot());
        QTRY_COMPARE(v.pistas()->rowCount(), 2);
        // Folders sorted the Spanish way, accents and case aside.
        QCOMPARE(v.carpetas()->valor(0, Qt::UserRole + 1).toString(), QStringLiteral("Ábaco"));
        QCOMPARE(v.carpetas()->valor(1, Qt::UserRole + 1).toString(), QStringLiteral("rock"));
        QCOMPARE(v.textoSoltar(), QStringLiteral("Suelta para subir a Moxel"));
        v.seleccionar(QStringLiteral("rock"));
        QCOMPARE(v.pistas()->rowCount(), 1);
        QCOMPARE(v.textoSoltar(), QStringLiteral("Suelta para subir a rock"));

        QVERIFY(!v.nuevaCarpeta(QStringLiteral("a/b")).isEmpty());
        QCOMPARE(v.nuevaCarpeta(QStringLiteral(" Jazz ")), QString());
        QCOMPARE(v.carpeta(), QStringLiteral("Jazz"));
        QVERIFY(v.vacia());
        v.borrarCarpeta();
        QCOMPARE(v.carpeta(), QString());
        QCOMPARE(v.carpetas()->rowCount(), 2);

        // Only local files are taken from a drop.
        v.arrastre(true);
        QVERIFY(v.arrastrando());
        v.soltar({QUrl(QStringLiteral("https://example.com/a.mp3")), QUrl(QStringLiteral("ftp://x/b.mp3"))});
        QVERIFY(!v.arrastrando());
        QTest::qWait(20);
        QCOMPARE(v.pistas()->rowCount(), 2);
    }
};

QTEST_GUILESS_MAIN(TestMultimediaModel)
#include "test_multimedia_model.moc"
