/*
 * Joins the mail pop-up to the window: the pop-up gets a callback that reads the robot id afresh
 * at each call, and its first check waits until the link tokens are loaded.
 */
#include "mail/correo_gate.h"

#include "link/vinculo.h"
#include "robot/moxel_controller.h"

CorreoGate::CorreoGate(QObject *parent)
    : QObject(parent)
    , _popup(new CorreoPopup([this] { return _controller ? _controller->deviceId() : QString(); }, Reloj::real(), this))
{}

void CorreoGate::setController(MoxelController *c)
{
    if (c == _controller)
        return;
    _controller = c;
    Q_EMIT controllerChanged();
}

void CorreoGate::iniciar()
{
    // Two calls made before the tokens load leave two connections; the second to fire stops here.
    if (_iniciado)
        return;
    // Asking before the link tokens are read would only earn a 401.
    if (!Vinculo::i().cargado()) {
        connect(&Vinculo::i(), &Vinculo::cargadoChanged, this, &CorreoGate::iniciar, Qt::SingleShotConnection);
        return;
    }
    _iniciado = true;
    _popup->iniciar();
}
