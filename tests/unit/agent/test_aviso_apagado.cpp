/*
 * Drives the shut-down question against a fake clock, first alone and then behind the PC actions.
 * The question is a coroutine, so each test starts it, answers or lets time pass, and then
 * collects the result. Twelve seconds of silence end it as unanswered, which the second test shows
 * is enough for the restart to go ahead, while a cancel runs nothing.
 */
#include "agent/aviso_apagado.h"
#include "agent/pc_actions.h"

#include "reloj_falso.h"
#include "runner_falso.h"

#include <QTest>

using namespace std::chrono_literals;

// The shut-down warning of our own: accept, cancel, or nobody there.
class TestAvisoApagado : public QObject
{
    Q_OBJECT

    // Starts the question, lets `accion` happen, and returns the answer.
    static int respuesta(AvisoApagado &aviso, const std::function<void()> &accion)
    {
        std::optional<int> r;
        auto pregunta = [&]() -> QCoro::Task<> { r = co_await aviso.preguntar(false); };
        // A QCoro task starts running when it is called, so the question is already open before
        // `accion` acts. The lambda is a named local because the coroutine reads its captures
        // through it until waitFor returns.
        auto t = pregunta();
        accion();
        QCoro::waitFor(std::move(t));
        return r.value_or(0);
    }

private Q_SLOTS:
    void respuestas()
    {
        RelojFalso reloj;
        AvisoApagado aviso(reloj);
        QCOMPARE(respuesta(aviso,
                           [&] {
                               QVERIFY(aviso.visible());
                               QCOMPARE(aviso.texto(), QStringLiteral("Moxel va a apagar la computadora."));
                               reloj.avanzar(3s);
                               // 12 s in all, less the 3 s that passed, leaves 9.
                               QCOMPARE(aviso.segundos(), 9);
                               aviso.aceptar();
                           }),
                 AvisoApagado::kAceptado);
        QVERIFY(!aviso.visible());
        QCOMPARE(respuesta(aviso, [&] { aviso.cancelar(); }), AvisoApagado::kCancelado);
        QCOMPARE(respuesta(aviso, [&] { reloj.avanzar(12s); }), AvisoApagado::kSinRespuesta);
        QCOMPARE(reloj.pendientes(), 0);
    }

    void apagadoEnLinux()
    {
        RelojFalso reloj;
        AvisoApagado aviso(reloj);
        RunnerFalso runner;
        PuertosPc p;
        p.runner = &runner;
        p.plataforma = Plataforma::Linux;
        p.confirmarApagado = [&](bool reiniciar) { return aviso.preguntar(reiniciar); };
        PcActions a(std::move(p));
        auto orden = a.ejecutar(QStringLiteral("sistema"), {{"que", "reiniciar"}});
        QCOMPARE(aviso.texto(), QStringLiteral("Moxel va a reiniciar la computadora."));
        reloj.avanzar(12s);
        QCOMPARE(QCoro::waitFor(std::move(orden)).voz, QStringLiteral("Listo."));
        QCOMPARE(runner.llamadas.value(0).programa, QStringLiteral("systemctl"));
        QCOMPARE(runner.llamadas.value(0).args, QStringList{QStringLiteral("reboot")});

        auto cancelada = a.ejecutar(QStringLiteral("sistema"), {{"que", "apagar"}});
        aviso.cancelar();
        QCOMPARE(QCoro::waitFor(std::move(cancelada)).voz, QStringLiteral("Claro."));
        // Still the one call from the restart: the cancelled order never reached the runner.
        QCOMPARE(runner.llamadas.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestAvisoApagado)
#include "test_aviso_apagado.moc"
