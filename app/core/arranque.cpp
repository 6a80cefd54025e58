#include "core/arranque.h"

#include "agent/aviso_apagado.h"
#include "agent/panel_controller.h"
#include "agent/pc_actions.h"
#include "agent/pc_organizer.h"
#include "core/desktop_nav.h"
#include "core/moxel_servicios.h"
#include "core/servicios.h"
#include "desktop/actualizador_windows.h"
#include "link/moxel_http.h"
#include "link/pc_link_service.h"
#include "link/vinculo.h"
#include "mail/correo_web.h"
#include "mail/mail_service.h"
#include "platform/process_runner.h"
#include "platform/proteccion_tokens.h"
#include "robot/server_moxel_device.h"
#include "utils/registro.h"
#include "utils/tarea.h"
#include "workspace/workspace_service.h"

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

const QUrl kRaiz(QStringLiteral("qrc:/qt/qml/Moxel/core/Main.qml"));
const QUrl kPantallaError(QStringLiteral("qrc:/qt/qml/Moxel/core/StartupError.qml"));

bool g_arrancado = false;

void cargarFuentes()
{
    QDirIterator it(QStringLiteral(":/qt/qml/Moxel/assets/fonts"), {QStringLiteral("*.ttf"), QStringLiteral("*.otf")});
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
    if (prefs->status() != QSettings::NoError)
        qCWarning(lcMoxel).noquote() << "preferencias: el archivo no se pudo leer: " + prefs->fileName();
    return prefs;
}

namespace {

void mostrarVentanaPrincipal()
{
    for (QWindow *w : QGuiApplication::topLevelWindows()) {
        if (w->objectName() == u"ventanaPrincipal") {
            w->show();
            w->raise();
            w->requestActivate();
        }
    }
}

QCoro::Task<> abrirPantalla(PanelController *panel, QString pantalla, QVariantMap args)
{
    panel->cerrar();
    DesktopNav::instancia().abrir(pantalla, args);
    PanelController::sonar();
    mostrarVentanaPrincipal();
    co_return;
}

} // namespace

void conectarPanel(PanelController *panel, PcActions &acciones, PcOrganizer &organizador)
{
    acciones.onResultados = [panel](QList<WsFile> archivos, QString q) {
        panel->mostrarResultados(std::move(archivos), std::move(q));
    };
    acciones.onElegirBorrar = [panel](QString titulo, QList<QVariantMap> mapas) -> QCoro::Task<> {
        QList<OpcionBorrar> opciones;
        for (const QVariantMap &m : std::as_const(mapas))
            opciones.append(OpcionBorrar::fromJson(QJsonObject::fromVariantMap(m)));
        panel->mostrarBorrar(titulo, opciones);
        co_return;
    };
    acciones.onAbrirPantalla = [panel](QString pantalla, QVariantMap args) {
        return abrirPantalla(panel, std::move(pantalla), std::move(args));
    };
    organizador.onMostrarOrden = [panel] { panel->mostrarOrden(); };
    organizador.onPedirPermiso = [panel] { panel->pedirPermiso(); };
}

MoxelServicios _armar(QSettings *prefs, WorkspaceChannel &canal)
{
    QObject *app = QCoreApplication::instance();
    ProcessRunner &runner = ProcessRunner::real();
    auto *workspace = new WorkspaceService(prefs, canal, runner, Reloj::real(), app);
    tarea::lanzar(workspace->init());
    const QString robotId = prefs->value(QStringLiteral("robotDeviceId")).toString();

    auto *organizador = new PcOrganizer(Reloj::real(), app);
    if (workspace->plataforma() == Plataforma::Windows)
        organizador->buscarCarpetas = [&runner](QString raiz, QString nombre) -> QCoro::Task<QStringList> {
            const ResultadoProceso r = co_await WorkspaceService::buscarEnIndiceWindows(runner, raiz, nombre, true);
            co_return r.ok() ? QString::fromUtf8(r.salida).split(u'\n', Qt::SkipEmptyParts) : QStringList();
        };
    auto *correo = new CorreoWeb(prefs, CorreoWeb::abrirUrlReal(), app);
    correo->init();
    static MailService mail(runner);

    // The executor lives as long as the process.
    auto *aviso = new AvisoApagado(Reloj::real(), app);
    PuertosPc puertos = PcActions::puertosDe(*workspace, *correo, mail, *organizador, prefs);
    puertos.confirmarApagado = [aviso](bool reiniciar) -> QCoro::Task<int> {
        mostrarVentanaPrincipal();
        const int respuesta = co_await aviso->preguntar(reiniciar);
        co_return respuesta;
    };
    static PcActions acciones(std::move(puertos));
    auto *panel = new PanelController(runner, plataformaActual(), app);
    conectarPanel(panel, acciones, *organizador);
    // The link asks the native side through the workspace's channel wrapper, as the
    // agent does.
    auto *link = new PcLinkService(acciones, workspace->canal(), Reloj::real(), app);
    auto *device = new ServerMoxelDevice(robotId, *link, app);
    auto *actualizador = new ActualizadorWindows(prefs, runner, Reloj::real(), plataformaActual(), app);
    return MoxelServicios{device, workspace, link, organizador, correo, aviso, actualizador, panel};
}

bool iniciar(QQmlApplicationEngine &engine, const QStringList &args, WorkspaceChannel *canal)
{
    static CanalVacio sinCanal;
    Q_UNUSED(args);
    tarea::alFallar([&engine](const QString &error) {
        qCWarning(lcMoxel).noquote() << "Unhandled async error: " + error;
        if (!g_arrancado)
            mostrarError(engine, error, QString());
    });
    try {
        cargarFuentes();
        QSettings *prefs = abrirPreferencias(QCoreApplication::instance());
        moxel_http::configurar(moxel_http::leerAjustes(prefs));
        Vinculo::i().usarAlmacen(prefs, proteccionDelSistema());
        cargarTokens();
        QObject::connect(&engine, &QQmlEngine::warnings, &engine, [](const QList<QQmlError> &errores) {
            for (const QQmlError &e : errores)
                qCWarning(lcMoxel).noquote() << "qml: " + e.toString();
        });
        const MoxelServicios servicios = _armar(prefs, canal ? *canal : sinCanal);
        Servicios::publicar(new Servicios(servicios, prefs, QCoreApplication::instance()));
        // Not waited for: the first check runs half a minute later.
        if (servicios.actualizador)
            servicios.actualizador->iniciar();
        engine.load(kRaiz);
        if (engine.rootObjects().isEmpty())
            throw std::runtime_error("la ventana principal no se pudo construir");
        // The panel turns the main window itself into the floating panel.
        if (auto *ventana = qobject_cast<QWindow *>(engine.rootObjects().constFirst()); ventana && servicios.panel)
            servicios.panel->usarVentana(std::make_unique<VentanaPanelQt>(ventana));
        g_arrancado = true;
        return true;
    } catch (const std::exception &e) {
        const QString error = QString::fromUtf8(e.what());
        const QString traza = QString::fromUtf8(typeid(e).name());
        qCWarning(lcMoxel).noquote() << "Startup error: " + error + u'\n' + traza;
        mostrarError(engine, error, traza);
        return false;
    }
}

} // namespace arranque
