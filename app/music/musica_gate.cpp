/*
 * Holds the request check back until the link tokens are loaded, then creates it once. The music
 * service is handed over at that moment, so it must be set before; the robot id is looked up again
 * at each check.
 */
#include "music/musica_gate.h"

#include "link/vinculo.h"
#include "music/musica_service.h"
#include "robot/moxel_controller.h"

MusicaGate::MusicaGate(QObject *parent) : QObject(parent) {}

QString MusicaGate::idRobot() const { return _controller ? _controller->deviceId() : QString(); }

void MusicaGate::setController(MoxelController *c)
{
    if (c == _controller)
        return;
    _controller = c;
    Q_EMIT controllerChanged();
}

void MusicaGate::setMusica(MusicaService *m)
{
    if (m == _musica)
        return;
    _musica = m;
    Q_EMIT musicaChanged();
}

void MusicaGate::iniciar()
{
    if (_iniciado)
        return;
    // Asking before the link tokens are read would only earn a 401.
    if (!Vinculo::i().cargado()) {
        connect(&Vinculo::i(), &Vinculo::cargadoChanged, this, &MusicaGate::iniciar, Qt::SingleShotConnection);
        return;
    }
    // Set only past the token wait, or the deferred call would stop at the guard above.
    _iniciado = true;
    _pendiente = new MusicaPendiente(
        _musica, [this] { return idRobot(); }, this);
    _pendiente->iniciar();
}
