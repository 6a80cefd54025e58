/*
 * Turns the JSON states pushed over the link into DeviceStatus values. recibir converts each one
 * against the last known status, and publicar stores and emits the result. Choosing a robot or
 * connecting publishes Connecting first and then starts the link.
 */
#include "robot/server_moxel_device.h"

#include "link/pc_link_service.h"
#include "utils/tarea.h"

using moxel::ConnState;

ServerMoxelDevice::ServerMoxelDevice(const QString &deviceId, PcLinkService &link, QObject *parent)
    : MoxelDevice(parent)
    , _deviceId(deviceId.trimmed())
    , _link(link)
{
    _link.escucharEstado(&_suscripcion, [this](const QJsonObject &e) { recibir(e); });
}

void ServerMoxelDevice::publicar(const DeviceStatus &s)
{
    // Stored even after dispose, so actual() still reflects the last call; only the signal is held
    // back.
    _actual = s;
    if (!_cerrado)
        Q_EMIT status(_actual);
}

void ServerMoxelDevice::recibir(const QJsonObject &estado)
{
    if (estado.isEmpty()) {
        // The service has nothing for the robot: keep what is known but not its needs.
        publicar(_actual.copyWith({.conn = ConnState::Connected, .needs = MoxelNeeds{}}));
        return;
    }
    const ConversionEstado c = DeviceStatus::fromJson(estado, _actual);
    if (!c.estado) {
        tarea::reportar(QStringLiteral("ServerMoxelDevice: estado descartado: ") + c.error);
        return;
    }
    publicar(*c.estado);
}

void ServerMoxelDevice::setDeviceId(const QString &id)
{
    _deviceId = id.trimmed();
    // Reset before publishing, so nothing known about the previous robot shows under the new id.
    // conectar, by contrast, keeps the known status.
    _actual = DeviceStatus{};
    publicar(_actual.copyWith({.conn = ConnState::Connecting}));
    _link.iniciar(_deviceId);
}

QCoro::Task<> ServerMoxelDevice::conectar()
{
    publicar(_actual.copyWith({.conn = ConnState::Connecting}));
    _link.iniciar(_deviceId);
    co_return;
}

QCoro::Task<> ServerMoxelDevice::connectKnown(QString) { return conectar(); }

void ServerMoxelDevice::dispose()
{
    QObject::disconnect(&_link, nullptr, &_suscripcion, nullptr);
    _cerrado = true;
}
