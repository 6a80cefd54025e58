#include "bandeja_qt.h"
#include "core/arranque.h"
#include "medir_pausas.h"
#include "platform/process_runner.h"
#include "una_instancia.h"
#include "utils/registro.h"
#ifdef MOXEL_CANAL_LINUX
#include "linux/canal_linux.h"
#include "linux/dibujo_x11.h"
#include "linux/icono_carpeta.h"
#endif
#ifdef MOXEL_CANAL_WINDOWS
#include "canal_nucleo.h"
#include "canal_win.h"
#include "windows/ventana_win_qt.h"
#endif

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickWindow>
#include <QTimer>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(MoxelPlugin)

namespace {

void traerAlFrente(QQmlApplicationEngine &engine)
{
    for (QObject *raiz : engine.rootObjects()) {
        if (auto *ventana = qobject_cast<QQuickWindow *>(raiz)) {
            mostrarVentana(ventana);
            ventana->requestActivate();
        }
    }
}

// For review screenshots: MOXEL_CAPTURA=file.png writes the window to that file after
// MOXEL_CAPTURA_MS (default 1500) milliseconds and quits; MOXEL_CAPTURA_TAMANO=WxH sets
// the window's size first. Other windows on screen then (the mail pop-up) go beside it,
// as file-NAME.png with the window's object name.
void programarCaptura(QQmlApplicationEngine &engine)
{
    const QString destino = qEnvironmentVariable("MOXEL_CAPTURA");
    if (destino.isEmpty())
        return;
    const int espera = qEnvironmentVariableIntValue("MOXEL_CAPTURA_MS");
    const QStringList tamano = qEnvironmentVariable("MOXEL_CAPTURA_TAMANO").split(u'x');
    if (tamano.size() == 2) {
        for (QObject *raiz : engine.rootObjects()) {
            if (auto *ventana = qobject_cast<QQuickWindow *>(raiz))
                ventana->resize(tamano[0].toInt(), tamano[1].toInt());
        }
    }
    QTimer::singleShot(espera > 0 ? espera : 1500, &engine, [&engine, destino] {
        QList<QQuickWindow *> principales;
        for (QObject *raiz : engine.rootObjects()) {
            if (auto *ventana = qobject_cast<QQuickWindow *>(raiz)) {
                ventana->grabWindow().save(destino);
                principales << ventana;
            }
        }
        const QString base = destino.endsWith(QLatin1String(".png")) ? destino.chopped(4) : destino;
        const auto ventanas = QGuiApplication::topLevelWindows();
        for (QWindow *w : ventanas) {
            auto *otra = qobject_cast<QQuickWindow *>(w);
            if (otra && otra->isVisible() && !principales.contains(otra) && !otra->objectName().isEmpty())
                otra->grabWindow().save(base + u'-' + otra->objectName() + QStringLiteral(".png"));
        }
        QGuiApplication::quit();
    });
}

// For the start-up benchmark: MOXEL_MEDIR_ARRANQUE=1 ends the program once the first
// frame showing the desktop shell is on screen, printing the resident memory then.
void programarMedicion(QQuickWindow *ventana)
{
    if (!ventana || qEnvironmentVariableIntValue("MOXEL_MEDIR_ARRANQUE") != 1)
        return;
    QObject::connect(ventana, &QQuickWindow::frameSwapped, ventana, [ventana] {
        if (!ventana->findChild<QObject *>(QStringLiteral("pantallaEscritorio")))
            return;
        QFile estado(QStringLiteral("/proc/self/status"));
        QByteArray rss = "?";
        if (estado.open(QIODevice::ReadOnly)) {
            for (const QByteArray &linea : estado.readAll().split('\n')) {
                if (linea.startsWith("VmRSS:"))
                    rss = linea.mid(6).trimmed();
            }
        }
        std::fprintf(stderr, "primer cuadro del escritorio; memoria residente %s\n", rss.constData());
        QGuiApplication::exit(0);
    });
}

} // namespace

int main(int argc, char *argv[])
{
#ifdef Q_OS_LINUX
    // Without TZ the C library re-reads /etc/localtime for every local time it makes;
    // naming the file once lets it cache the zone (listing and status reports use it a lot).
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
#endif
#ifdef MOXEL_CANAL_WINDOWS
    // Before anything else exists, so that a second copy costs nothing.
    if (ventana_win::entregarAPrimeraCopia())
        return 0;
    ventana_win::adjuntarConsola();
#endif
    // Widgets only for the tray icon's menu; the window itself is Qt Quick.
    QApplication app(argc, argv);

    QGuiApplication::setApplicationName(QStringLiteral("Moxel Workspace"));
    QGuiApplication::setOrganizationName(QStringLiteral("Moxel"));
    QGuiApplication::setApplicationVersion(QStringLiteral(MOXEL_VERSION));
    // Wayland desktops match the window to its menu entry (name, icon) by this id.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.moxel.Workspace"));
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/qt/qml/Moxel/assets/windows/bandeja.ico")));

    UnaInstancia instancia(QStringLiteral("MoxelWorkspaceUnaInstancia"));
    if (!instancia.primera()) {
        instancia.pedirMostrar();
        return 0;
    }
    registro::instalar();
#ifdef MOXEL_CANAL_LINUX
    dibujo_x11::elegirRenderizador();
#endif

    // Declared in the order they must go at the end: the window's objects first, then the
    // services, then the native channel they call, all before `app`.
#ifdef MOXEL_CANAL_LINUX
    auto canal = std::make_unique<CanalLinux>(ProcessRunner::real(), [] {
        // The file manager shows the program's own picture on the workspace folder.
        QFile png(QStringLiteral(":/qt/qml/Moxel/assets/linux/icono-carpeta.png"));
        return icono_carpeta::guardar(png.open(QIODevice::ReadOnly) ? png.readAll() : QByteArray());
    });
#elif defined(MOXEL_CANAL_WINDOWS)
    auto canal = std::make_unique<CanalNucleo>(win::invocar);
#endif
    arranque::Armado armado;
    QQmlApplicationEngine engine;
    auto escritorio = std::make_unique<WindowsEscritorio>(std::make_unique<BandejaQt>(), ProcessRunner::real());
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    QObject::connect(&instancia, &UnaInstancia::mostrar, &engine, [&engine] { traerAlFrente(engine); });
    // Started with the session: the window is made hidden, so it does not flash at login.
    const bool oculta = escritorio->empezarOculta(QGuiApplication::arguments());
#if defined(MOXEL_CANAL_LINUX) || defined(MOXEL_CANAL_WINDOWS)
    const bool arrancada = arranque::iniciar(armado, engine, QGuiApplication::arguments(), canal.get(), oculta);
#else
    const bool arrancada = arranque::iniciar(armado, engine, QGuiApplication::arguments(), nullptr, oculta);
#endif
    // The start-up error screen is a plain window that closes for good.
    auto *ventana =
        engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (arrancada && ventana) {
#ifdef MOXEL_CANAL_WINDOWS
        ventana_win::prepararVentana(ventana);
#endif
        // Hiding the window to the tray must not end the program.
        QApplication::setQuitOnLastWindowClosed(false);
        escritorio->iniciar(QGuiApplication::arguments(), ventana);
    } else {
        escritorio.reset();
    }
    programarCaptura(engine);
    programarMedicion(ventana);
    programarMedicionPausas(ventana);
    return QGuiApplication::exec();
}
