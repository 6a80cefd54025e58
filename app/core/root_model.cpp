#include "core/root_model.h"

#include "link/vinculo.h"
#include "robot/moxel_controller.h"
#include "utils/seguir.h"

RootModel::RootModel(QObject *parent) : QObject(parent) { usarVinculo(&Vinculo::i()); }

void RootModel::usarVinculo(Vinculo *v)
{
    if (_vinculo)
        disconnect(_vinculo, nullptr, this, nullptr);
    _vinculo = v;
    connect(v, &Vinculo::cambiado, this, &RootModel::reevaluar);
    reevaluar();
}

Vinculo &RootModel::vinculo() const { return _vinculo ? *_vinculo : Vinculo::i(); }

void RootModel::setController(MoxelController *c)
{
    if (!seguir(_controller, c, this, &MoxelController::cambiado, &RootModel::reevaluar))
        return;
    reevaluar();
    Q_EMIT cambiado();
}

void RootModel::setPanel(PanelController *p)
{
    if (!seguir(_panel, p, this, &PanelController::cambiado, &RootModel::reevaluar))
        return;
    reevaluar();
    Q_EMIT cambiado();
}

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
    if (_controller->status().conn == moxel::ConnState::Connected)
        return Pantalla::Escritorio;
    return Pantalla::Conectando;
}

QString RootModel::clave() const
{
    switch (pantalla()) {
    case Pantalla::Configuracion: return QStringLiteral("configuracion");
    case Pantalla::Vinculo: return QStringLiteral("vinc-") + _controller->robotId();
    case Pantalla::Conectando: return QStringLiteral("conectando");
    case Pantalla::Escritorio: return QStringLiteral("escritorio");
    case Pantalla::Panel: return QStringLiteral("panel-") + QString::number(int(_panel->tipo()));
    }
    return {};
}

void RootModel::reevaluar()
{
    // Listeners hear only real changes, so a busy flag flipping does not rebuild screens.
    const Pantalla p = pantalla();
    const QString c = clave();
    if (p == _ultima && c == _ultimaClave)
        return;
    _ultima = p;
    _ultimaClave = c;
    Q_EMIT cambiado();
}

void RootModel::cancelarVinculo()
{
    if (_controller)
        _controller->elegirRobot(QString());
}

void RootModel::saltarVinculo()
{
    if (_controller)
        vinculo().saltar(_controller->robotId());
}
