#include "utils/reloj.h"

#include "reloj_falso.h"

#include <QTest>

#include <memory>

using namespace std::chrono_literals;

// A timer bound to a context never calls into it once it is gone, on the real clock and
// on the tests' clock alike.
class TestReloj : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void contexto_data()
    {
        QTest::addColumn<bool>("real");
        QTest::addColumn<int>("caso"); // 0 alive, 1 destroyed first, 2 no context
        QTest::addColumn<bool>("corre");
        for (const bool real : {true, false}) {
            const char *reloj = real ? "real" : "fake";
            QTest::addRow("%s, context alive", reloj) << real << 0 << true;
            QTest::addRow("%s, context destroyed", reloj) << real << 1 << false;
            QTest::addRow("%s, no context", reloj) << real << 2 << true;
        }
    }
    void contexto()
    {
        QFETCH(bool, real);
        QFETCH(int, caso);
        QFETCH(bool, corre);
        RelojFalso falso;
        Reloj &reloj = real ? Reloj::real() : static_cast<Reloj &>(falso);
        auto contexto = std::make_unique<QObject>();
        bool corrio = false;
        reloj.despues(10ms, caso == 2 ? nullptr : contexto.get(), [&corrio] { corrio = true; });
        if (caso == 1)
            contexto.reset();
        if (real) {
            // Timers fire in the order they fall due: once a later one has, this one's
            // turn is over.
            bool despues = false;
            reloj.despues(20ms, nullptr, [&despues] { despues = true; });
            QTRY_VERIFY(despues);
        } else {
            falso.avanzar(10ms);
        }
        QCOMPARE(corrio, corre);
        QCOMPARE(falso.pendientes(), 0);
    }
};

QTEST_GUILESS_MAIN(TestReloj)
#include "test_reloj.moc"
