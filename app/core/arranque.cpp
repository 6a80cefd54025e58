/*
 * Starts the program: builds the services, connects them, publishes them to QML and loads the main
 * window, or an error screen when that fails. iniciar sets the order and _armar creates the
 * objects, each after those its constructor needs. Two things finish later: the tokens load in a
 * coroutine, and the robot link waits for those tokens and, for a visible window, for its first
 * frame or a one-second limit. Armado carries what both phases share: the root object, the
 * services it owns directly and the pending link.
 */
#include "core/arranque.h"

#include "agent/aviso_apagado.h"
#include "agent/panel_controller.h"
#include "agent/pc_actions.h"
#include "agent/pc_organizer.h"
#include "core/moxel_servicios.h"
#include "core/servicios.h"
#include "desktop/actualizador_windows.h"
#include "finance/finanzas_service.h"
#include "ideas/notas_service.h"
#include "integrations/notification_service.h"
#include "integrations/phone_calendar_service.h"
#include "link/moxel_http.h"
#include "link/pc_link_service.h"
#include "link/vinculo.h"
#include "mail/avisos_correo_service.h"
#include "mail/correo_web.h"
#include "mail/mail_service.h"
#include "music/musica_sd_service.h"
#include "planner/agenda_service.h"
#include "platform/llave_vinculo.h"
#include "platform/process_runner.h"
#include "robot/moxel_controller.h"
#include "robot/server_moxel_device.h"
#include "ui/desktop_nav.h"
#include "utils/registro.h"
#include "utils/tarea.h"
#include "workspace/workspace_service.h"

#include <QCoreApplication>
#include <QDirIterator>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlError>
#include <QQuickWindow>
#include <QSettings>
#include <QTimer>
#include <QWindow>

#include <qcorosignal.h>

#include <stdexcept>
#include <typeinfo>
#include <utility>

namespace arranque {
namespace {

const QUrl kRaiz(QStringLiteral("qrc:/qt/qml/Moxel/core/Main.qml"));
const QUrl kPantallaError(QStringLiteral("qrc:/qt/qml/Moxel/core/StartupError.qml"));

// Set once the main window is up. Until then a failed task replaces the interface with the error
// screen; afterwards it is only logged.
bool g_arrancado = false;

void mostrarError(QQmlApplicationEngine &engine, const QString &error, const QString &traza)
{
    for (QObject *raiz : engine.rootObjects())
        raiz->deleteLater();
    // The properties apply to what is loaded next, so they are set before load().
    engine.setInitialProperties({{QStringLiteral("error"), error}, {QStringLiteral("traza"), traza}});
    engine.load(kPantallaError);
}

// The key may be in the keyring, which answers asynchronously: the window is up (showing
// "Conectando") before the tokens are.
QCoro::Task<> leerTokens(QPointer<QSettings> prefs, std::unique_ptr<AlmacenLlave> llavero)
{
    // A damaged token store must not keep the program from starting.
    try {
        // The coroutine owns `llavero`, which keeps the raw pointer valid while this waits.
        std::unique_ptr<ProteccionTokens> proteccion = co_await proteccionDelSistema(llavero.get());
        Vinculo::i().usarAlmacen(prefs, std::move(proteccion));
        Vinculo::i().cargar();
    } catch (const std::exception &e) {
        qCWarning(lcCore).noquote() << "vinculo: no pude cargar los tokens: " + QString::fromUtf8(e.what());
        Q_EMIT Vinculo::i().cargadoChanged();
    }
    // Whatever happened, what waited goes out now (without a token when none loaded).
    Vinculo::i().liberar();
}

// No request for the robot goes out before its token can go with it.
QCoro::Task<> conectarConTokens(QPointer<MoxelController> controller)
{
    co_await Vinculo::i().cuandoListo();
    // The controller may have been destroyed during the wait, so the QPointer is tested only after
    // it.
    if (controller)
        co_await controller->conectar();
}

// The link's web socket loads the TLS back-ends as it is built, which the first frame
// does not need. A window that shows nothing soon (hidden, or no frame within a second)
// does not hold the link back.
void enlazarTrasPrimerCuadro(Armado &armado, QQuickWindow *ventana)
{
    if (!armado.aplazarEnlace)
        return;
    if (!ventana || !ventana->isVisible()) {
        armado.enlazar();
        return;
    }
    // The frame and the timer below both lead to enlazar(), and whichever comes second finds
    // nothing left to run. With `raiz` as context the callbacks run in its thread, even if the
    // frame signal comes from the render thread, and are dropped when it is destroyed.
    QObject::connect(
        ventana, &QQuickWindow::frameSwapped, armado.raiz.get(),
        [&armado] { QTimer::singleShot(0, armado.raiz.get(), [&armado] { armado.enlazar(); }); },
        Qt::SingleShotConnection);
    QTimer::singleShot(1000, armado.raiz.get(), [&armado] { armado.enlazar(); });
}

} // namespace

void cargarFuentes()
{
    QDirIterator it(QStringLiteral(":/qt/qml/Moxel/assets/fonts"), {QStringLiteral("*.ttf"), QStringLiteral("*.otf")});
    while (it.hasNext())
        QFontDatabase::addApplicationFont(it.next());
    // Set after the loop because the family may come from the fonts just registered.
    QFont base(QStringLiteral("Inter"));
    base.setPixelSize(14);
    QGuiApplication::setFont(base);
}

QSettings *abrirPreferencias(QObject *parent)
{
    auto *prefs = new QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Moxel"),
                                QStringLiteral("preferencias"), parent);
    // A read error is only logged: the caller still gets a usable object, in which unreadable keys
    // take their defaults.
    if (prefs->status() != QSettings::NoError)
        qCWarning(lcCore).noquote() << "preferencias: el archivo no se pudo leer: " + prefs->fileName();
    return prefs;
}

namespace {

void mostrarVentanaPrincipal()
{
    for (QWindow *w : QGuiApplication::topLevelWindows()) {
        // The window is found by its QML objectName, so renaming it there would make this function
        // do nothing.
        if (w->objectName() == u"ventanaPrincipal") {
            w->show();
            w->raise();
            w->requestActivate();
        }
    }
}

} // namespace

void cargarTokens(QSettings *prefs, std::unique_ptr<AlmacenLlave> llavero)
{
    // Called before the coroutine is launched, so that requests made in the meantime wait until
    // leerTokens releases them.
    Vinculo::i().esperarCarga();
    tarea::lanzar(leerTokens(prefs, std::move(llavero)));
}

void conectarPanel(PanelController *panel, PcActions &acciones, PcOrganizer &organizador)
{
    // The panel is the context: nothing reaches it once it is gone.
    QObject::connect(
        &acciones, &PcActions::resultadosEncontrados, panel,
        [panel](const QList<WsFile> &archivos, const QString &q) { panel->mostrarResultados(archivos, q); });
    QObject::connect(&acciones, &PcActions::borrarPedido, panel,
                     [panel](const QString &titulo, const QList<QVariantMap> &mapas) {
                         // The signal carries plain maps; each is rebuilt as a typed option by way
                         // of JSON before the panel sees it.
                         QList<OpcionBorrar> opciones;
                         for (const QVariantMap &m : mapas)
                             opciones.append(OpcionBorrar::fromJson(QJsonObject::fromVariantMap(m)));
                         panel->mostrarBorrar(titulo, opciones);
                     });
    QObject::connect(&acciones, &PcActions::pantallaPedida, panel,
                     [panel](const QString &pantalla, const QVariantMap &args) {
                         // The panel borrows the main window, so it closes before that window is
                         // brought forward with the requested screen.
                         panel->cerrar();
                         DesktopNav::instancia().abrir(pantalla, args);
                         PanelController::sonar();
                         mostrarVentanaPrincipal();
                     });
    QObject::connect(&organizador, &PcOrganizer::ordenListo, panel, &PanelController::mostrarOrden);
    QObject::connect(&organizador, &PcOrganizer::permisoPedido, panel, &PanelController::pedirPermiso);
}

Armado::Armado() = default;
Armado::~Armado() = default;

void Armado::enlazar()
{
    // The pending function is taken out before it runs, so it runs at most once, even if it leads
    // back here. With nothing pending, as when no robot is configured, the call does nothing.
    if (auto enlace = std::exchange(_enlace, nullptr))
        enlace();
}

// Objects created with `app` as parent live as long as `armado.raiz`; the mail service, the
// actions and the calendar channel belong to `armado` itself. The returned struct only gathers
// pointers to them.
MoxelServicios _armar(Armado &armado, QSettings *prefs, WorkspaceChannel &canal)
{
    QObject *app = armado.raiz.get();
    ProcessRunner &runner = ProcessRunner::real();
    auto *workspace = new WorkspaceService(prefs, canal, runner, Reloj::real(), app);
    tarea::lanzar(workspace->init());
    const QString robotId = prefs->value(QStringLiteral("robotDeviceId")).toString();

    auto *organizador = new PcOrganizer(Reloj::real(), app);
    // Set only on Windows, where the search index can answer. A failed search gives an empty list,
    // the same as one that found nothing.
    if (workspace->plataforma() == Plataforma::Windows)
        organizador->buscarCarpetas = [&runner](QString raiz, QString nombre) -> QCoro::Task<QStringList> {
            const ResultadoProceso r = co_await BusquedaDeArchivos::buscarEnIndiceWindows(runner, raiz, nombre, true);
            co_return r.ok() ? QString::fromUtf8(r.salida).split(u'\n', Qt::SkipEmptyParts) : QStringList();
        };
    auto *correo = new CorreoWeb(prefs, CorreoWeb::abrirUrlReal(), app);
    correo->init();
    armado.mail = std::make_unique<MailService>(runner);
    MailService &mail = *armado.mail;

    auto *aviso = new AvisoApagado(Reloj::real(), app);
    PuertosPc puertos = PcActions::puertosDe(*workspace, *correo, mail, *organizador, prefs);
    // Must be assigned before `puertos` is moved into PcActions below. The main window is brought
    // forward before the question is asked, so that a program hidden in the tray becomes visible
    // first.
    puertos.confirmarApagado = [aviso](bool reiniciar) -> QCoro::Task<int> {
        mostrarVentanaPrincipal();
        const int respuesta = co_await aviso->preguntar(reiniciar);
        co_return respuesta;
    };
    armado.acciones = std::make_unique<PcActions>(std::move(puertos));
    PcActions &acciones = *armado.acciones;
    auto *panel = new PanelController(runner, plataformaActual(), app);
    // Connected before the link exists, so that the first command to arrive already finds the
    // panel listening.
    conectarPanel(panel, acciones, *organizador);
    // The link asks the native side through the workspace's channel wrapper, as the
    // agent does.
    auto *link = new PcLinkService(acciones, workspace->canal(), Reloj::real(), app);
    auto *device = new ServerMoxelDevice(robotId, *link, app);
    auto *actualizador = new ActualizadorWindows(prefs, runner, Reloj::real(), plataformaActual(), app);
    auto *controller = new MoxelController(device, prefs, Reloj::real(), app);
    auto *notificaciones = new NotificationService(prefs, app);
    notificaciones->seguir(controller);
    // The phone-app catalogue is refreshed once per run, by the running app only.
    tarea::lanzar(notificaciones->refrescar());
    // The link is up by the time the first screen asks, whichever screen that is.
    if (!robotId.isEmpty()) {
        // Stored rather than run, because a visible window should draw first. The QPointer lets
        // the function outlive the controller.
        armado._enlace = [controller = QPointer(controller)] { tarea::lanzar(conectarConTokens(controller)); };
        if (!armado.aplazarEnlace)
            armado.enlazar();
    }
    armado.canalCalendario = std::make_unique<CanalVacio>();
    auto *calendarioMovil = new PhoneCalendarService(*armado.canalCalendario, app);
    auto *agenda = new AgendaService(controller, prefs, Reloj::real(), app);
    auto *finanzas = new FinanzasService(controller, app);
    // The delete panel may remove reminders and movements.
    controller->releerTrasBorrar([agenda] { return agenda->fetchReminders(); });
    controller->releerTrasBorrar([finanzas] { return finanzas->fetchFinanzas(); });
    auto *notas = new NotasService(controller, app);
    auto *avisosCorreo = new AvisosCorreoService(controller, app);
    auto *musicaSd = new MusicaSdService(prefs, Reloj::real(), app);
    // Filled by position: the order must match the fields of MoxelServicios, and a new service
    // goes in the same place in both.
    return MoxelServicios{device,       workspace, link,         organizador, correo,          aviso,
                          actualizador, panel,     controller,   &mail,       calendarioMovil, agenda,
                          finanzas,     notas,     avisosCorreo, musicaSd,    notificaciones};
}

bool iniciar(Armado &armado, QQmlApplicationEngine &engine, const QStringList &args, WorkspaceChannel *canal,
             bool oculta)
{
    Q_UNUSED(args);
    // Installed before the first task is launched, so that an early failure, such as one in the
    // workspace's start, is reported too.
    tarea::alFallar([&engine](const QString &error) {
        qCWarning(lcCore).noquote() << "Unhandled async error: " + error;
        if (!g_arrancado)
            mostrarError(engine, error, QString());
    });
    try {
        cargarFuentes();
        QSettings *prefs = abrirPreferencias(QCoreApplication::instance());
        // The HTTP settings come from the preferences and are applied before the token load and
        // the services start.
        moxel_http::configurar(moxel_http::leerAjustes(prefs));
        cargarTokens(prefs, llaveroDelSistema());
        // Connected before load() so that problems in the main QML file reach the log as well.
        QObject::connect(&engine, &QQmlEngine::warnings, &engine, [](const QList<QQmlError> &errores) {
            for (const QQmlError &e : errores)
                qCWarning(lcCore).noquote() << "qml: " + e.toString();
        });
        // A channel passed in stays the caller's; the empty substitute is kept in `armado` so that
        // it outlasts this function.
        if (!canal) {
            armado.sinCanal = std::make_unique<CanalVacio>();
            canal = armado.sinCanal.get();
        }
        // A window on screen draws first; hidden in the tray, nothing waits for it.
        armado.aplazarEnlace = !oculta;
        // _armar reads `aplazarEnlace` when it stores the link, so the flag has to be set by now.
        const MoxelServicios servicios = _armar(armado, prefs, *canal);
        // Published before the QML is loaded, because its screens may ask for the services while
        // they are being built.
        Servicios::publicar(new Servicios(servicios, prefs, armado.raiz.get()));
        // Not waited for: the first check runs half a minute later.
        if (servicios.actualizador)
            servicios.actualizador->iniciar();
        // For captures, checks and support: the section to show once the desktop is up.
        DesktopNav::instancia().abrirDesdeEntorno(qEnvironmentVariable("MOXEL_ABRIR"), qgetenv("MOXEL_ABRIR_ARGS"));
        // Given as an initial property so that the window is created hidden; hiding it after
        // load() could let it flash on screen.
        if (oculta)
            engine.setInitialProperties({{QStringLiteral("visible"), false}});
        engine.load(kRaiz);
        // load() returns nothing, so an empty list of roots is how a failed build shows. The
        // exception leads to the error screen below.
        if (engine.rootObjects().isEmpty())
            throw std::runtime_error("la ventana principal no se pudo construir");
        // The panel turns the main window itself into the floating panel.
        if (auto *ventana = qobject_cast<QWindow *>(engine.rootObjects().constFirst()); ventana && servicios.panel)
            servicios.panel->usarVentana(std::make_unique<VentanaPanelQt>(ventana));
        // Comes after load() because it needs the window, and does nothing when the link was not
        // deferred.
        enlazarTrasPrimerCuadro(armado, qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst()));
        g_arrancado = true;
        return true;
    } catch (const std::exception &e) {
        const QString error = QString::fromUtf8(e.what());
        // C++ exceptions carry no stack trace; the type's name, in the compiler's own spelling,
        // takes its place.
        const QString traza = QString::fromUtf8(typeid(e).name());
        qCWarning(lcCore).noquote() << "Startup error: " + error + u'\n' + traza;
        mostrarError(engine, error, traza);
        // The engine may still be showing the error screen at this point; false tells the caller
        // only that the normal start failed.
        return false;
    }
}

} // namespace arranque
