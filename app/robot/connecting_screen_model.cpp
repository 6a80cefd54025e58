/*
 * Derives the connection screen's texts and flags from the robot's status at each read, and asks
 * the controller to reconnect. The only state kept here is the time of the last accepted press,
 * which limits reintentar but not the automatic attempt in alMostrar.
 */
#include "robot/connecting_screen_model.h"

using namespace Qt::Literals::StringLiterals;
using moxel::ConnState;

ConnectingScreenModel::ConnectingScreenModel(QObject *parent) : ModeloDelRobot(parent) {}

ConnState ConnectingScreenModel::conn() const { return status().conn; }

QString ConnectingScreenModel::nombre() const
{
    if (_controller && !_controller->deviceId().isEmpty())
        return _controller->deviceId();
    if (_controller && !_controller->status().name.isEmpty())
        return _controller->status().name;
    return u"tu Moxel"_s;
}

QString ConnectingScreenModel::titulo() const
{
    switch (conn()) {
    case ConnState::Scanning: return u"Buscando a "_s + nombre();
    case ConnState::Connecting: return u"Conectando…"_s;
    default: return u"Sin conexión"_s;
    }
}

QString ConnectingScreenModel::subtitulo() const
{
    if (animando())
        return u"Manteniendo el enlace con tu robot."_s;
    return u"No se pudo alcanzar a "_s + nombre() + u" por internet. Revisa que esté encendido y con WiFi."_s;
}

bool ConnectingScreenModel::animando() const
{
    return conn() == ConnState::Scanning || conn() == ConnState::Connecting;
}

bool ConnectingScreenModel::mostrarReintentar() const { return conn() == ConnState::Disconnected; }

void ConnectingScreenModel::alMostrar()
{
    if (_controller && conn() == ConnState::Disconnected)
        _controller->reconectar();
}

void ConnectingScreenModel::reintentar()
{
    const QDateTime momento = ahora();
    // secsTo drops the fraction: a press 1.9 s after the last counts as 1 and is ignored, one at
    // 2.0 s passes. Ignored presses leave the mark alone, so repeated pressing does not lengthen
    // the wait.
    if (_ultimoReintento && _ultimoReintento->secsTo(momento) < 2)
        return;
    _ultimoReintento = momento;
    if (_controller)
        _controller->reconectar();
}
