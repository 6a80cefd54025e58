/*
 * Checks that log text loses its secrets, gets its time and level, is cut when too long, and lands
 * in the right file. The tests of text call the registro functions directly with fixed input. The
 * two that need a file install the real message handler on a path inside a temporary directory,
 * log through the categories and then read the files back. The handler is global to the process,
 * so those two save QtTest's own and put it back before they check anything.
 */
#include "utils/registro.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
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
    // The mask keeps the words and case around the secret and replaces the whole value, so
    // "abc.def,ghi" becomes one "***" and the comma does not end it. In JSON the text after the
    // value must survive as well.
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
        // Guards against masking too much: a line without a secret comes back unchanged.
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
        // The token goes here too, so building a file line masks by itself and callers need not do
        // it first.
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
        // A fixed time in UTC keeps the expected bytes the same in whatever time zone the test
        // runs.
        const QDateTime cuando(QDate(2026, 12, 15), QTime(10, 0, 1, 250), Qt::UTC);
        QCOMPARE(registro::lineaDeArchivo(QtMsgType(tipo), cuando, mensaje), linea);
    }

    void lineaLargaRecortada()
    {
        const QString larga = u"PC buscar: "_s + QString(100000, u'x');
        const QByteArray linea = registro::lineaDeArchivo(QtWarningMsg, QDateTime::currentDateTimeUtc(), larga);
        // The bound is in bytes and covers the time, the level and the note about the cut as well
        // as the kept text. That note counts the full message: 11 characters of "PC buscar: " plus
        // 100000 gives 100011.
        QVERIFY(linea.size() < 2100);
        QVERIFY(linea.contains(" W PC buscar: xxx"));
        QVERIFY(linea.endsWith("… (100011 caracteres)\n"));
        // A cut never splits a character made of two UTF-16 units.
        const QString emoji = QString(registro::kLineaMaxima - 1, u'a') + u"😀"_s + u"b"_s;
        // With kLineaMaxima - 1 letters in front, the emoji's first unit is the last that fits and
        // its second falls outside. A cut between them would leave half a pair, which turns into
        // U+FFFD in UTF-8, the three bytes looked for here.
        QVERIFY(!registro::recortada(emoji).toUtf8().contains("\xef\xbf\xbd"));
        QCOMPARE(registro::recortada(u"corta"_s), u"corta"_s);
    }

    // A flood rotates the file many times; the lines from before it must survive a few.
    void rotacionGuardaVarios()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(u"moxel.log"_s);
        const auto escribir = [](const QString &r, const QByteArray &contenido) {
            QFile f(r);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(contenido);
        };
        escribir(ruta + u".2"_s, "la más vieja\n");
        escribir(ruta + u".1"_s, "de ayer\n");
        // 7 bytes of text plus 1048576 of filler: the current file is already past 1 MiB before
        // the handler opens it.
        escribir(ruta, "de hoy\n" + QByteArray(1024 * 1024, 'r'));
        const QtMessageHandler deQtTest = qInstallMessageHandler(nullptr);
        registro::instalar(ruta);
        qCWarning(lcCore).noquote() << "la que llena";
        qInstallMessageHandler(deQtTest);

        const auto primera = [](const QString &r) {
            QFile f(r);
            return f.open(QIODevice::ReadOnly) ? f.readLine() : QByteArray();
        };
        // The files move up by one number: .2 to .3, .1 to .2 and the current one to .1. The
        // oldest has to move first, or the next would overwrite it.
        QCOMPARE(primera(ruta + u".3"_s), QByteArray("la más vieja\n"));
        QCOMPARE(primera(ruta + u".2"_s), QByteArray("de ayer\n"));
        QCOMPARE(primera(ruta + u".1"_s), QByteArray("de hoy\n"));
        // The new current file starts empty; the warning logged above is not in it.
        QVERIFY(QFile(ruta).size() == 0);
    }

    // Through the installed handler: the prefix stays, the token goes, and a rule turns
    // one area off while the others still write.
    void reglaApagaUnArea()
    {
        QTemporaryDir dir;
        // The Moxel folder does not exist yet, so opening the file below also shows that logging
        // creates it.
        const QString ruta = dir.filePath(u"Moxel/moxel.log"_s);
        // QtTest's own handler comes back afterwards.
        const QtMessageHandler deQtTest = qInstallMessageHandler(nullptr);
        registro::instalar(ruta);
        // The rule names the debug level alone, so warnings of the same area still get through.
        // Rules hold for the whole process and are cleared once the messages are sent.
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
