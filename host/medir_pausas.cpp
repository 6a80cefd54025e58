#include "medir_pausas.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// One pixel that never stops moving: the window renders a frame on every animation tick,
// so a frame that is late is the GUI thread that was busy.
constexpr const char *kAnimacion = R"(
import QtQuick
Rectangle {
    width: 1; height: 1; color: "#02000000"
    NumberAnimation on x { from: 0; to: 8; duration: 1000; loops: Animation.Infinite }
}
)";

struct Pausas
{
    static constexpr qint64 kAsentado = 3 * 1000000000LL; // ns
    QElapsedTimer reloj;
    qint64 anterior = -1; // ns
    qint64 mayor = 0; // ns
    qint64 cuandoMayor = 0; // ms since the measuring began
    // After the first seconds, when the shell's other screens and the first answers of
    // the service are being loaded.
    qint64 mayorAsentado = 0; // ns
    int cuadros = 0;
    int largas = 0; // gaps over 50 ms
    bool informado = false;

    void cuadro()
    {
        if (!reloj.isValid())
            reloj.start();
        const qint64 ahora = reloj.nsecsElapsed();
        if (anterior >= 0) {
            const qint64 hueco = ahora - anterior;
            if (hueco > mayor) {
                mayor = hueco;
                cuandoMayor = ahora / 1000000;
            }
            if (hueco > 50 * 1000000LL)
                ++largas;
            if (anterior >= kAsentado && hueco > mayorAsentado)
                mayorAsentado = hueco;
        }
        anterior = ahora;
        ++cuadros;
    }

    void informar()
    {
        if (informado)
            return;
        informado = true;
        const double segundos = reloj.isValid() ? double(reloj.elapsed()) / 1000.0 : 0.0;
        std::fprintf(stderr,
                     "pausa más larga entre cuadros: %.1f ms (a los %.1f s); pasados los primeros 3 s: %.1f ms; %d "
                     "cuadros en %.1f s; %d huecos de más de 50 ms\n",
                     double(mayor) / 1e6, double(cuandoMayor) / 1000.0, double(mayorAsentado) / 1e6, cuadros, segundos,
                     largas);
        std::fflush(stderr);
    }
};

} // namespace

void programarMedicionPausas(QQuickWindow *ventana)
{
    if (!ventana || qEnvironmentVariableIntValue("MOXEL_MEDIR_PAUSAS") != 1)
        return;
    QQmlEngine *engine = qmlEngine(ventana);
    if (!engine) {
        std::fprintf(stderr, "MOXEL_MEDIR_PAUSAS: la ventana no viene de QML\n");
        return;
    }
    QQmlComponent componente(engine);
    componente.setData(kAnimacion, QUrl());
    auto *punto = qobject_cast<QQuickItem *>(componente.create());
    if (!punto) {
        std::fprintf(stderr, "MOXEL_MEDIR_PAUSAS: %s\n", qPrintable(componente.errorString()));
        return;
    }
    punto->setParent(ventana);
    punto->setParentItem(ventana->contentItem());
    punto->setZ(1e6);

    auto pausas = std::make_shared<Pausas>();
    const int segundos = qEnvironmentVariableIntValue("MOXEL_MEDIR_PAUSAS_S");
    // Queued to the GUI thread when a render thread swaps: it is the GUI thread's delays
    // that count.
    QObject::connect(ventana, &QQuickWindow::frameSwapped, ventana, [ventana, pausas, segundos] {
        // From the desktop shell on: loading the screens before it is start-up, which
        // bench/arranque.sh measures.
        if (!pausas->reloj.isValid()) {
            if (!ventana->findChild<QObject *>(QStringLiteral("pantallaEscritorio")))
                return;
            if (segundos > 0)
                QTimer::singleShot(segundos * 1000, ventana, [pausas] {
                    pausas->informar();
                    QGuiApplication::exit(0);
                });
        }
        pausas->cuadro();
    });
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, ventana, [pausas] { pausas->informar(); });
}
