/*
 * Runs sh scripts through ProcessRunner::real() and checks the result around the kSalidaMaxima
 * limit. Each row gives a script, whether it should succeed and how many bytes of stdout should
 * come back; the test waits for the coroutine and compares.
 */
#include "platform/process_runner.h"

#include <QTest>

#include <qcorotask.h>

using namespace std::chrono_literals;

// The real runner against a real program: output up to the cap arrives whole, a program
// that writes more is stopped and counts as failed.
class TestProcessRunner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void topeDeSalida_data()
    {
        QTest::addColumn<QString>("guion");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qsizetype>("bytes");
        QTest::newRow("small") << QStringLiteral("printf hola") << true << qsizetype(4);
        QTest::newRow("exactly the cap") << QStringLiteral("head -c %1 /dev/zero").arg(kSalidaMaxima) << true
                                         << kSalidaMaxima;
        // One byte over the cap is enough to fail, and the expected size 0 means that the partial
        // output is not handed back.
        QTest::newRow("stdout past the cap")
            << QStringLiteral("head -c %1 /dev/zero").arg(kSalidaMaxima + 1) << false << qsizetype(0);
        // The cap covers stderr as well: this script sends nothing to stdout.
        QTest::newRow("stderr past the cap")
            << QStringLiteral("head -c %1 /dev/zero >&2").arg(2 * kSalidaMaxima) << false << qsizetype(0);
    }
    void topeDeSalida()
    {
        QFETCH(QString, guion);
        QFETCH(bool, ok);
        QFETCH(qsizetype, bytes);
        // Has to be registered before the run; it also fails the row if the warning does not come.
        if (!ok)
            QTest::ignoreMessage(QtWarningMsg, "proceso: sh escribió más de 8 MiB; lo detengo");
        const ResultadoProceso r =
            QCoro::waitFor(ProcessRunner::real().correr(QStringLiteral("sh"), {QStringLiteral("-c"), guion}, 10s));
        QCOMPARE(r.ok(), ok);
        QCOMPARE(r.excedido, !ok);
        QCOMPARE(r.salida.size(), bytes);
    }
};

QTEST_GUILESS_MAIN(TestProcessRunner)
#include "test_process_runner.moc"
