/*
 * Works out the window's screen from the panel, the controller and the link. Signals from all
 * three end in `reevaluar`, which computes the screen afresh and compares it with the last one
 * announced. Nothing sets a screen directly: the actions change the controller or the link.
 */
#include "core/root_model.h"

#include "link/vinculo.h"
#include "robot/moxel_controller.h"
#include "utils/seguir.h"

RootModel::RootModel(QObject *parent) : QObject(parent) { usarVinculo(&Vinculo::i()); }

void RootModel::usarVinculo(Vinculo *v)
{
    // Otherwise signals from the replaced link would go on triggering evaluations.
    if (_vinculo)
        disconnect(_vinculo, nullptr, this, nullptr);
    _vinculo = v;
    connect(v, &Vinculo::cargadoChanged, this, &RootModel::reevaluar);
    connect(v, &Vinculo::llavesChanged, this, &RootModel::reevaluar);
    reevaluar();
}

// If the link in use was destroyed, the shared one takes over.
Vinculo &RootModel::vinculo() const { return _vinculo ? *_vinculo : Vinculo::i(); }

void RootModel::setController(MoxelController *c)
{
    if (!seguir(_controller, c, this, &MoxelController::robotIdChanged, &RootModel::reevaluar))
        return;
    if (c)
        connect(c, &MoxelController::statusChanged, this, &RootModel::reevaluar);
    Q_EMIT controllerChanged();
    reevaluar();
}

void RootModel::setPanel(PanelController *p)
{
    if (!seguir(_panel, p, this, &PanelController::tipoChanged, &RootModel::reevaluar))
        return;
    Q_EMIT panelChanged();
    reevaluar();
}

// The first match wins: an open panel hides even the set-up screen, and a robot whose link is
// lacking does not reach the connection screens.
RootModel::Pantalla RootModel::pantalla() const
{
    // An open panel is all the window shows.
    if (_panel && _panel->tipo() != PanelController::PanelTipo::Ninguno)
        return Pantalla::Panel;
    const QString id = _controller ? _controller->robotId() : QString();
    if (id.isEmpty())
        return Pantalla::Configuracion;
    if (vinculo().falta(id))
        return Pantalla::Vinculo;
    // The controller exists here, since without one the id is empty and the function has already
    // returned.
    if (_controller->status().conn == moxel::ConnState::Connected)
        return Pantalla::Escritorio;
    return Pantalla::Conectando;
}

void RootModel::reevaluar()
{
    const Pantalla p = pantalla();
    if (p == _ultima)
        return;
    // Stored before the signal, so a nested evaluation compares against the new screen.
    _ultima = p;
    Q_EMIT pantallaChanged();
}

void RootModel::cancelarVinculo()
{
    // With an empty robot id, `pantalla` falls back to the set-up screen.
    if (_controller)
        _controller->elegirRobot(QString());
}

void RootModel::saltarVinculo()
{
    if (_controller)
        vinculo().saltar(_controller->robotId());
}
