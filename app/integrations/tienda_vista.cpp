/*
 * Feeds the store screen from three sources that can arrive in any order: the robot controller,
 * the workspace service and the plugin set. Each setter moves its signal connections to the new
 * source and ends in recalcular(), which gathers a contexto(), has the entries computed from it
 * and hands the list to the model, on which the filter sits as a proxy. Button presses change the
 * plugin set and then signal which panel to open or close. A request left in DesktopNav is parsed
 * by PedidoTienda::leer() and answered by atenderPedido().
 */
#include "integrations/tienda_vista.h"

#include "robot/moxel_controller.h"
#include "ui/desktop_nav.h"
#include "workspace/workspace_service.h"

TiendaVista::TiendaVista(QObject *parent) : QObject(parent)
{
    _filtro.setSourceModel(&_modelo);
    // Fills the model before a source is set, so the screen starts from the entries of a default
    // context.
    recalcular();
}

void TiendaVista::setController(MoxelController *c)
{
    if (c == _controller)
        return;
    if (_controller)
        disconnect(_controller, nullptr, this, nullptr);
    _controller = c;
    if (c) {
        connect(c, &MoxelController::statusChanged, this, &TiendaVista::recalcular);
        connect(c, &MoxelController::ajustesChanged, this, &TiendaVista::recalcular);
        connect(c, &MoxelController::robotIdChanged, this, &TiendaVista::recalcular);
        connect(c, &MoxelController::deviceIdChanged, this, &TiendaVista::recalcular);
    }
    recalcular();
    Q_EMIT controllerChanged();
}

void TiendaVista::setWorkspace(WorkspaceService *w)
{
    if (w == _workspace)
        return;
    if (_workspace)
        disconnect(_workspace, nullptr, this, nullptr);
    _workspace = w;
    if (w) {
        connect(w, &WorkspaceService::listoChanged, this, &TiendaVista::recalcular);
        connect(w, &WorkspaceService::errorChanged, this, &TiendaVista::recalcular);
    }
    recalcular();
    Q_EMIT workspaceChanged();
}

void TiendaVista::setPlugins(Plugins *p)
{
    if (p == _plugins)
        return;
    if (_plugins)
        disconnect(_plugins, nullptr, this, nullptr);
    _plugins = p;
    if (p)
        connect(p, &Plugins::quitadosChanged, this, &TiendaVista::recalcular);
    recalcular();
    Q_EMIT pluginsChanged();
}

tienda::Contexto TiendaVista::contexto() const
{
    // A source that is not set leaves its fields at their defaults, so the entries can be computed
    // with some of the three missing.
    tienda::Contexto c;
    if (_plugins)
        c.quitados = _plugins->quitados();
    if (_controller) {
        c.ancsReady = _controller->status().ancsReady;
        c.city = _controller->proactivity().city;
        c.country = _controller->proactivity().country;
        c.robotId = _controller->deviceId();
    }
    // Ready also means free of errors, which is why setWorkspace() listens to errorChanged as well
    // as listoChanged.
    if (_workspace)
        c.workspaceListo = _workspace->listo() && _workspace->error().isEmpty();
    return c;
}

void TiendaVista::recalcular()
{
    // Must come before contexto(), which reads quitados(): the plugin object has to know its robot
    // first.
    if (_plugins && _controller)
        _plugins->setRobotId(_controller->deviceId());
    const tienda::Contexto c = contexto();
    _modelo.poner(tienda::_getIntegraciones(c));
    if (c.ancsReady != _ancsReady) {
        _ancsReady = c.ancsReady;
        Q_EMIT ancsReadyChanged();
    }
}

void TiendaVista::abrir()
{
    if (_plugins)
        _plugins->cargar();
    recalcular();
}

void TiendaVista::botonInstalar(const QString &id)
{
    const int fila = _modelo.fila(id);
    if (fila < 0)
        return;
    if (!_modelo.lista().at(fila).instalado && _plugins)
        _plugins->poner(id, true);
    Q_EMIT abrirPanel(id);
}

void TiendaVista::desinstalar(const QString &id)
{
    if (_modelo.fila(id) < 0)
        return;
    if (_plugins)
        _plugins->poner(id, false);
    Q_EMIT cerrarPanel();
}

QVariantMap TiendaVista::entrada(const QString &id) const
{
    const int fila = _modelo.fila(id);
    if (fila < 0)
        return {};
    const IntegracionDef &d = _modelo.lista().at(fila);
    return {{QStringLiteral("id"), d.id},
            {QStringLiteral("nombre"), d.nombre},
            {QStringLiteral("categoria"), d.categoria},
            {QStringLiteral("icono"), d.icono},
            {QStringLiteral("tono"), d.color},
            {QStringLiteral("instalado"), d.instalado},
            {QStringLiteral("panel"), int(d.panel)}};
}

PedidoTienda PedidoTienda::leer(const QString &vista)
{
    static const QString conectar = QStringLiteral(":conectar");
    static const QString desconectar = QStringLiteral(":desconectar");
    static const QString buscar = QStringLiteral("buscar:");
    if (vista.isEmpty())
        return {};
    // The suffixes are tested first, so "buscar:x:conectar" is a panel request for "buscar:x", not
    // a search. The leading colon keeps the two suffixes apart: "cal:desconectar" does not end in
    // ":conectar", and gives the id "cal" with Desconectar.
    if (vista.endsWith(conectar))
        return {Panel, vista.chopped(conectar.size()), TiendaVista::Conectar};
    if (vista.endsWith(desconectar))
        return {Panel, vista.chopped(desconectar.size()), TiendaVista::Desconectar};
    if (vista.startsWith(buscar))
        return {Buscar, vista.mid(buscar.size()), TiendaVista::SoloAbrir};
    if (vista == QLatin1String("notificaciones"))
        return {Notificaciones, {}, TiendaVista::SoloAbrir};
    // Whatever is left counts as an entry's id; it is not looked up here.
    return {Panel, vista, TiendaVista::SoloAbrir};
}

void TiendaVista::atenderPedido()
{
    const DesktopNav &nav = DesktopNav::instancia();
    if (nav.pantalla() != QLatin1String("Moxel Store"))
        return;
    const PedidoTienda p = PedidoTienda::leer(nav.vista());
    switch (p.tipo) {
    case PedidoTienda::Buscar: Q_EMIT pedidoBuscar(p.texto); break;
    case PedidoTienda::Notificaciones: Q_EMIT pedidoNotificaciones(); break;
    case PedidoTienda::Panel: Q_EMIT pedidoPanel(p.texto, p.accion); break;
    case PedidoTienda::Ninguno: break;
    }
}
