/*
 * Runs the real binary on a catalogue file in a temporary folder and checks the exit code, the
 * reason on stderr and whether the published file appeared.
 */
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// `moxel_service catalogo`: publishes a checked phone-app catalogue, or says why not.
class TestCatalogoCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void publicar_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<int>("salida");
        QTest::addColumn<QString>("motivo");
        QTest::newRow("bueno") << QByteArray(
            R"({"version":3,"categories":[{"id":"a","name":"A","apps":[{"id":"x","name":"X"}]}]})")
                               << 0 << QString();
        QTest::newRow("vacío") << QByteArray("{}") << 1 << u"ninguna categoría tiene apps"_s;
        QTest::newRow("html") << QByteArray("<!doctype html>") << 1 << u"no es un objeto JSON"_s;
        // 50 << 20 is 52,428,800 blanks, which are no JSON object either, so the size has to be
        // reported before the content is judged.
        QTest::newRow("50 MiB") << QByteArray(50 << 20, ' ') << 1 << u"pasa de 2 MiB"_s;
    }
    void publicar()
    {
        QFETCH(QByteArray, contenido);
        QTemporaryDir dir;
        QFile archivo(dir.filePath(u"catalogo.json"_s));
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        archivo.write(contenido);
        archivo.close();
        QProcess p;
        p.start(QStringLiteral(MOXEL_SERVICE_BIN),
                {u"catalogo"_s, u"--datos"_s, dir.filePath(u"datos"_s), archivo.fileName()});
        QVERIFY(p.waitForFinished(30000));
        QTEST(p.exitCode(), "salida");
        QFETCH(QString, motivo);
        // An empty reason is contained in any text, so the good row puts no condition on stderr.
        QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains(motivo));
        // An empty reason also marks the row that must publish; after a rejection no catalogue may
        // exist in the data folder.
        QCOMPARE(QFile::exists(dir.filePath(u"datos/catalogo-notificaciones.json"_s)), motivo.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCatalogoCli)
#include "test_catalogo_cli.moc"
