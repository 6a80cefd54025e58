#pragma once

#include "robot/moxel_device.h"

#include <QPointer>

class PcLinkService;

// The desktop's device source: the state the service pushes over the PC link for the
// configured robot. It has no direct channel to the robot, so settings commands are
// accepted and dropped.
class ServerMoxelDevice final : public MoxelDevice
{
    Q_OBJECT

public:
    ServerMoxelDevice(const QString &deviceId, PcLinkService &link, QObject *parent = nullptr);

    void setDeviceId(const QString &id);
    [[nodiscard]] QString deviceId() const { return _deviceId; }
    [[nodiscard]] const DeviceStatus &actual() const { return _actual; }

    QCoro::Task<> conectar() override;
    QCoro::Task<> connectKnown(QString id) override;
    [[nodiscard]] std::optional<QString> remoteId() const override { return std::nullopt; }
    QCoro::Task<> testCmd(QJsonObject) override { co_return; }
    QCoro::Task<> refreshState() override { co_return; }
    QCoro::Task<> setProactiveEnabled(bool) override { co_return; }
    QCoro::Task<> setProactivitySettings(MoxelProactivitySettings) override { co_return; }
    void dispose() override;

private:
    void publicar(const DeviceStatus &s);
    void recibir(const QJsonObject &estado);

    QString _deviceId;
    PcLinkService &_link;
    DeviceStatus _actual;
    QObject _suscripcion; // dies on dispose, taking the link listener with it
    bool _cerrado = false;
};
