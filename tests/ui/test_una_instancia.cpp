/*
 * Starts the real program twice as child processes that share one environment, and takes the first
 * copy's socket file as the sign that it is ready for the second.
 */
#include "entorno_prueba.h"

#include <QFile>
#include <QProcess>
#include <QTest>

// Two starts of the program leave one running copy; the second hands over and exits 0.
class TestUnaInstancia : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void segundaCopiaSale()
    {
        EntornoPrueba entorno;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("MOXEL_SERVICIO_BASE"), QStringLiteral("http://127.0.0.1:1"));
        QProcess primera, segunda;
        primera.setProcessEnvironment(env);
        segunda.setProcessEnvironment(env);
        primera.start(QStringLiteral(MOXEL_APP_BIN));
        QVERIFY(primera.waitForStarted());
        const QString socket = entorno.ruta(QStringLiteral("run/MoxelWorkspaceUnaInstancia"));
        // waitForStarted() only tells that the process was launched. Starting the second copy
        // before the socket exists would let both believe they are first.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket), 15000);

        segunda.start(QStringLiteral(MOXEL_APP_BIN), {QStringLiteral("--minimizado")});
        QVERIFY(segunda.waitForFinished(15000));
        QCOMPARE(segunda.exitStatus(), QProcess::NormalExit);
        QCOMPARE(segunda.exitCode(), 0);
        // Checked before terminate(), so the second start is shown not to have ended the first.
        QCOMPARE(primera.state(), QProcess::Running);
        primera.terminate();
        primera.waitForFinished(5000);
    }
};

QTEST_GUILESS_MAIN(TestUnaInstancia)
#include "test_una_instancia.moc"
