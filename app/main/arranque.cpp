/*
 * Brings the application up in a fixed order: fonts, preferences, HTTP settings, stored tokens,
 * services and finally the main QML screen. An exception on the way ends in the error screen and a
 * false result, except for token trouble, which is only logged. Failures in asynchronous tasks
 * arrive through a separate handler, which uses `g_arrancado` to tell a broken start-up from a
 * later error. The services built here are parented to the application object or static, so they
 * outlast `iniciar`.
 */
#include "arranque.h"

#include "main/moxel_servicios.h"
#include "main/servicios.h"
#include "platform/proteccion_tokens.h"
#include "services/desktop_nav.h"
#include "services/moxel_http.h"
#include "services/pc_actions.h"
#include "services/pc_link_service.h"
#include "services/server_moxel_device.h"
#include "services/vinculo.h"
#include "utils/registro.h"
#include "utils/tarea.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlError>
#include <QSettings>
#include <QWindow>

#include <stdexcept>
#include <typeinfo>

namespace arranque {
namespace {

const QUrl kRaiz(QStringLiteral("qrc:/qt/qml/Moxel/screens/Main.qml"));
const QUrl kPantallaError(QStringLiteral("qrc:/qt/qml/Moxel/screens/StartupError.qml"));

// Becomes true only once the main screen has loaded. From then on an asynchronous error is logged
// and no longer replaces the interface.
bool g_arrancado = false;

void cargarFuentes()
{
    QDirIterator it(QStringLiteral(":/qt/qml/Moxel/assets/fonts"), {QStringLiteral("*.ttf"), QStringLiteral("*.otf")});
    // The bundled files are registered before the default font is set, so that "Inter" can be
    // found without being installed on the system.
    while (it.hasNext())
        QFontDatabase::addApplicationFont(it.next());
    QFont base(QStringLiteral("Inter"));
    base.setPixelSize(14);
    QGuiApplication::setFont(base);
}

void mostrarError(QQmlApplicationEngine &engine, const QString &error, const QString &traza)
{
    for (QObject *raiz : engine.rootObjects())
        raiz->deleteLater();
    // Initial properties apply to root objects created afterwards, so they must be set before
    // `load`.
    engine.setInitialProperties({{QStringLiteral("error"), error}, {QStringLiteral("traza"), traza}});
    engine.load(kPantallaError);
}

void cargarTokens()
{
    // A damaged token store must not keep the program from starting.
    try {
        Vinculo::i().cargar();
    } catch (const std::exception &e) {
        qCWarning(lcMoxel).noquote() << "vinculo: no pude cargar los tokens: " + QString::fromUtf8(e.what());
    }
}

} // namespace

QSettings *abrirPreferencias(QObject *parent)
{
    auto *prefs = new QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Moxel"),
                                QStringLiteral("preferencias"), parent);
    // An unreadable file only causes a warning. The object is returned regardless, so callers
    // always get a store, owned by `parent`.
    if (prefs->status() != QSettings::NoError)
        qCWarning(lcMoxel).noquote() << "preferencias: el archivo no se pudo leer: " + prefs->fileName();
    return prefs;
}

namespace {

void mostrarVentanaPrincipal()
{
    for (QWindow *w : QGuiApplication::topLevelWindows()) {
        // The window is found by its object name, so renaming it in the QML would make this
        // function do nothing.
        if (w->objectName() == u"ventanaPrincipal") {
            w->show();
            w->raise();
            w->requestActivate();
        }
    }
}

// It awaits nothing, but is a coroutine so that it can serve as the `onAbrirPantalla` callback.
QCoro::Task<> abrirPantalla(QString pantalla, QVariantMap args)
{
    DesktopNav::instancia().abrir(pantalla, args);
    mostrarVentanaPrincipal();
    co_return;
}

} // namespace

MoxelServicios _armar(QSettings *prefs, WorkspaceChannel &canal)
{
    QObject *app = QCoreApplication::instance();
    // A missing key gives an empty id, which is passed on as it is.
    const QString robotId = prefs->value(QStringLiteral("robotDeviceId")).toString();
    // The executor lives as long as the process, like the link that owns it.
    static PcActions acciones;
    acciones.onAbrirPantalla = abrirPantalla;
    // The link is created first because the device takes a reference to it.
    auto *link = new PcLinkService(acciones, canal, Reloj::real(), app);
    auto *device = new ServerMoxelDevice(robotId, *link, app);
    return MoxelServicios{device, link};
}

bool iniciar(QQmlApplicationEngine &engine, const QStringList &args, WorkspaceChannel *canal)
{
    // Static because the services receive a reference to it when `canal` is null and go on living
    // after this function returns.
    static CanalVacio sinCanal;
    Q_UNUSED(args);
    // Installed before anything else so that tasks failing during start-up are caught too. It
    // captures `engine` by reference, so the engine must outlive the handler.
    tarea::alFallar([&engine](const QString &error) {
        qCWarning(lcMoxel).noquote() << "Unhandled async error: " + error;
        if (!g_arrancado)
            mostrarError(engine, error, QString());
    });
    try {
        cargarFuentes();
        QSettings *prefs = abrirPreferencias(QCoreApplication::instance());
        moxel_http::configurar(moxel_http::leerAjustes(prefs));
        // The store has to be set before `cargarTokens()` reads from it.
        Vinculo::i().usarAlmacen(prefs, proteccionDelSistema());
        cargarTokens();
        // Connected before `load`, so that warnings raised while the main screen is being built
        // are logged as well.
        QObject::connect(&engine, &QQmlEngine::warnings, &engine, [](const QList<QQmlError> &errores) {
            for (const QQmlError &e : errores)
                qCWarning(lcMoxel).noquote() << "qml: " + e.toString();
        });
        // Published before `load`, so the services already exist when the QML objects are created.
        Servicios::publicar(new Servicios(_armar(prefs, canal ? *canal : sinCanal), prefs, QCoreApplication::instance()));
        engine.load(kRaiz);
        // `load` does not throw on a broken screen but leaves no root object, so this sends that
        // case down the same error path.
        if (engine.rootObjects().isEmpty())
            throw std::runtime_error("la ventana principal no se pudo construir");
        g_arrancado = true;
        return true;
    } catch (const std::exception &e) {
        const QString error = QString::fromUtf8(e.what());
        // The "trace" is just the exception's dynamic type name, not a call stack.
        const QString traza = QString::fromUtf8(typeid(e).name());
        qCWarning(lcMoxel).noquote() << "Startup error: " + error + u'\n' + traza;
        mostrarError(engine, error, traza);
        return false;
    }
}

} // namespace arranque
