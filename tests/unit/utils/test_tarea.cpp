#include "utils/tarea.h"

#include "runner_falso.h"

#include <QTest>

#include <stdexcept>

using namespace std::chrono_literals;

namespace {

// Waits for a program the test may hold back, then fails if told to.
QCoro::Task<> trabajo(RunnerFalso &runner, bool falla)
{
    co_await runner.correr(QStringLiteral("lento"), {}, 1s);
    if (falla)
        throw std::runtime_error("roto");
}

} // namespace

// Launched work counts as running until it ends, however it ends: the tests that prove
// nothing else happened wait for that count to reach zero.
class TestTarea : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { tarea::alFallar({}); }

    void enCurso_data()
    {
        QTest::addColumn<bool>("espera");
        QTest::addColumn<bool>("falla");
        QTest::newRow("ends at once") << false << false;
        QTest::newRow("fails at once") << false << true;
        QTest::newRow("ends later") << true << false;
        QTest::newRow("fails later") << true << true;
    }
    void enCurso()
    {
        QFETCH(bool, espera);
        QFETCH(bool, falla);
        QStringList errores;
        tarea::alFallar([&errores](const QString &e) { errores << e; });
        RunnerFalso runner;
        runner.retener = espera;
        tarea::lanzar(trabajo(runner, falla));
        tarea::lanzar(trabajo(runner, false));
        QCOMPARE(tarea::enCurso(), espera ? 2 : 0);
        runner.soltar();
        QCOMPARE(tarea::enCurso(), 0);
        QCOMPARE(errores, falla ? QStringList{QStringLiteral("roto")} : QStringList{});
    }
};

QTEST_GUILESS_MAIN(TestTarea)
#include "test_tarea.moc"
