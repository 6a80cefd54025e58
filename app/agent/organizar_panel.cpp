/*
 * Feeds the panel that replays a finished sort as an animation and offers to undo it. planear
 * freezes the organizer's moves into _plan, setTiempo moves the clock, and contadores and vuelo
 * derive what to draw from those two. A plan is made when the organizer is set or a new sorting
 * request arrives; later changes to the moves only refresh the properties. deshacer waits for the
 * organizer, reports through the panel and closes it.
 */
#include "agent/organizar_panel.h"

#include "utils/seguir.h"
#include "utils/tarea.h"

using namespace Qt::Literals::StringLiterals;

OrganizarPanelModel::OrganizarPanelModel(QObject *parent) : QObject(parent) { _avisos.tomar(); }

void OrganizarPanelModel::usarSistema(ProcessRunner &runner, Plataforma plataforma)
{
    _acciones.runner = &runner;
    _acciones.plataforma = plataforma;
}

void OrganizarPanelModel::setPanel(PanelController *panel)
{
    if (!seguir(_panel, panel, this, &PanelController::pedidoChanged, &OrganizarPanelModel::alCambiarPanel))
        return;
    // Called by hand because the new panel may already hold a request whose signal went out
    // earlier.
    alCambiarPanel();
    Q_EMIT panelChanged();
    avisar();
}

void OrganizarPanelModel::setOrganizador(PcOrganizer *organizador)
{
    if (!seguir(_organizador, organizador, this, &PcOrganizer::movimientosChanged, &OrganizarPanelModel::avisar))
        return;
    if (organizador)
        connect(organizador, &PcOrganizer::carpetaChanged, this, &OrganizarPanelModel::avisar);
    planear();
    Q_EMIT organizadorChanged();
    avisar();
}

void OrganizarPanelModel::setWorkspace(WorkspaceService *ws)
{
    if (_acciones.workspace == ws)
        return;
    _acciones.workspace = ws;
    Q_EMIT workspaceChanged();
    avisar();
}

void OrganizarPanelModel::alCambiarPanel()
{
    // _pedido is the request already planned, so a repeated signal for it does not restart the
    // animation.
    if (!_panel || _panel->tipo() != PanelController::PanelTipo::Ordenar || _panel->pedido() == _pedido)
        return;
    _pedido = _panel->pedido();
    planear();
    avisar();
}

void OrganizarPanelModel::planear()
{
    // The animation shows the sort as it was when the panel opened.
    _plan = plan_vuelo::planear(_organizador ? _organizador->movimientos() : QList<OrgMovimiento>{});
    QList<QVariantList> grupos;
    for (const plan_vuelo::Grupo &g : _plan.grupos)
        grupos.append({g.etiqueta(), g.caja});
    _grupos.poner(grupos);
    // The clock is back at 0 before planNuevo goes out, so a listener starts at the beginning of
    // the new plan. tiempoChanged is emitted even if the time was 0 already, because what is
    // computed from it also depends on the plan.
    _tiempo = 0;
    Q_EMIT tiempoChanged();
    Q_EMIT planNuevo();
}

QString OrganizarPanelModel::titulo() const
{
    return u"Ordené "_s + QString::number(_organizador ? _organizador->cuantos() : 0) + u" archivos"_s;
}

QString OrganizarPanelModel::nombreCarpeta() const
{
    return _organizador ? ws::nombreDe(_organizador->carpeta()) : QString();
}

void OrganizarPanelModel::setTiempo(int ms)
{
    if (ms == _tiempo)
        return;
    _tiempo = ms;
    Q_EMIT tiempoChanged();
}

QVariantList OrganizarPanelModel::contadores() const
{
    QVariantList r;
    for (const int n : plan_vuelo::contadores(_plan, _tiempo))
        r.append(n);
    return r;
}

QVariantMap OrganizarPanelModel::vuelo(int grupo) const
{
    // An index left over from a longer plan gives an empty map instead of reading past the end.
    if (grupo < 0 || grupo >= _plan.grupos.size())
        return {};
    const plan_vuelo::Vuelo v = plan_vuelo::vueloEn(_plan.grupos.at(grupo), _tiempo);
    return {{u"avance"_s, v.avance}, {u"escala"_s, v.escala}, {u"opacidad"_s, v.opacidad}, {u"enVuelo"_s, v.enVuelo}};
}

QString OrganizarPanelModel::mensajeDeshacer(int devueltos, const QString &carpeta)
{
    if (devueltos <= 0)
        return u"No pude devolver nada."_s;
    // With "Fotos", 1 gives "Devolví 1 archivo a Fotos." and 3 gives "Devolví 3 archivos a Fotos."
    return u"Devolví "_s + QString::number(devueltos) + (devueltos == 1 ? u" archivo"_s : u" archivos"_s) + u" a "_s
        + carpeta + u"."_s;
}

QCoro::Task<> OrganizarPanelModel::deshacer()
{
    if (!_organizador || _trabajando)
        co_return;
    // Any of the three may be destroyed during the wait. The message and the closing need only the
    // panel, so they happen even if this model is gone.
    QPointer<OrganizarPanelModel> yo(this);
    QPointer<PcOrganizer> organizador = _organizador;
    QPointer<PanelController> panel = _panel;
    // Copied before the wait, since the message must name the folder the undo began with and the
    // organizer may have changed or gone by then.
    const QString carpeta = _organizador->carpeta();
    _trabajando = true;
    avisar();
    int devueltos = 0;
    try {
        devueltos = co_await organizador->deshacer();
    } catch (...) {
        devueltos = 0;
    }
    if (yo) {
        _trabajando = false;
        avisar();
    }
    if (panel) {
        panel->avisar(mensajeDeshacer(devueltos, carpeta), devueltos == 0);
        panel->cerrar();
    }
}

void OrganizarPanelModel::pedirDeshacer() { tarea::lanzar(deshacer()); }

void OrganizarPanelModel::abrirCarpeta() const
{
    // Without a folder there is nothing to show, so no empty path reaches the system's command.
    if (_organizador && !_organizador->carpeta().isEmpty())
        _acciones.abrirCarpeta(_organizador->carpeta());
}

void OrganizarPanelModel::cerrar()
{
    if (_panel)
        _panel->cerrar();
}
