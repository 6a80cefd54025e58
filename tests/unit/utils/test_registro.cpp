#include "utils/registro.h"

#include <QTest>

// A secret must never reach a log line, whatever the line looks like.
class TestRegistro : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sinSecretos_data()
    {
        QTest::addColumn<QString>("linea");
        QTest::addColumn<QString>("limpia");
        QTest::newRow("header") << "Authorization: Bearer abc.def,ghi"
                                << "Authorization: Bearer ***";
        QTest::newRow("lower case") << "authorization: bearer abc"
                                    << "authorization: bearer ***";
        QTest::newRow("json member") << R"({"ok":true,"token":"s3cr3t"})"
                                     << R"({"ok":true,"token":"***"})";
        QTest::newRow("nothing secret") << "moxel_controller: grupo timeout"
                                        << "moxel_controller: grupo timeout";
    }
    void sinSecretos()
    {
        QFETCH(QString, linea);
        QFETCH(QString, limpia);
        QCOMPARE(registro::sinSecretos(linea), limpia);
    }
};

QTEST_GUILESS_MAIN(TestRegistro)
#include "test_registro.moc"
