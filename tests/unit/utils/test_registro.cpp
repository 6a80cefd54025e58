#include "utils/registro.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::Literals::StringLiterals;

// A secret must never reach a log line, whatever the line looks like; file lines carry
// time and level, and each area's messages can be silenced on their own.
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

    void lineaDeArchivo_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<QByteArray>("linea");
        QTest::newRow("warning") << int(QtWarningMsg) << u"moxel_controller: grupo timeout"_s
                                 << QByteArray("2026-12-15T10:00:01.250Z W moxel_controller: grupo timeout\n");
        QTest::newRow("debug, token") << int(QtDebugMsg) << u"WS canal x: Bearer abc"_s
                                      << QByteArray("2026-12-15T10:00:01.250Z D WS canal x: Bearer ***\n");
        QTest::newRow("info") << int(QtInfoMsg) << u"actualizador: instalando 1.0.4"_s
                              << QByteArray("2026-12-15T10:00:01.250Z I actualizador: instalando 1.0.4\n");
    }
    void lineaDeArchivo()
    {
        QFETCH(int, tipo);
        QFETCH(QString, mensaje);
        QFETCH(QByteArray, linea);
        const QDateTime cuando(QDate(2026, 12, 15), QTime(10, 0, 1, 250), Qt::UTC);
        QCOMPARE(registro::lineaDeArchivo(QtMsgType(tipo), cuando, mensaje), linea);
    }

    // Through the installed handler: the prefix stays, the token goes, and a rule turns
    // one area off while the others still write.
    void reglaApagaUnArea()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(u"Moxel/moxel.log"_s);
        // QtTest's own handler comes back afterwards.
        const QtMessageHandler deQtTest = qInstallMessageHandler(nullptr);
        registro::instalar(ruta);
        QLoggingCategory::setFilterRules(u"moxel.mail.debug=false"_s);
        qCDebug(lcMail).noquote() << "correo: no debe verse";
        qCDebug(lcLink).noquote() << R"(moxel_controller: {"token":"s3cr3t"})";
        qCWarning(lcMail).noquote() << "correo: sí se ve";
        qInstallMessageHandler(deQtTest);
        QLoggingCategory::setFilterRules(QString());

        QFile archivo(ruta);
        QVERIFY(archivo.open(QIODevice::ReadOnly));
        const QList<QByteArray> lineas = archivo.readAll().split('\n');
        QCOMPARE(lineas.size(), 3); // two lines and the empty rest after the last newline
        static const QRegularExpression forma(uR"(^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z [DIWCF] )"_s);
        QVERIFY(forma.match(QString::fromUtf8(lineas[0])).hasMatch());
        QVERIFY(lineas[0].endsWith(R"( D moxel_controller: {"token":"***"})"));
        QVERIFY(lineas[1].endsWith(" W correo: sí se ve"));
    }
};

QTEST_GUILESS_MAIN(TestRegistro)
#include "test_registro.moc"
