#pragma once

#include "robot/moxel_device.h"

// A device source driven by the test: it publishes what the test hands it and records
// the commands the controller sends to the robot.
class DispositivoFalso final : public MoxelDevice
{
public:
    QCoro::Task<> conectar() override
    {
        ++conexiones;
        co_return;
    }
    QCoro::Task<> connectKnown(QString id) override
    {
        conocidos << id;
        co_return;
    }
    std::optional<QString> remoteId() const override { return remoto; }
    QCoro::Task<> testCmd(QJsonObject cmd) override
    {
        comandos << cmd;
        co_return;
    }
    QCoro::Task<> refreshState() override
    {
        ++refrescos;
        co_return;
    }
    QCoro::Task<> setProactiveEnabled(bool) override { co_return; }
    QCoro::Task<> setProactivitySettings(MoxelProactivitySettings) override
    {
        ++ajustesProactivos;
        co_return;
    }
    void dispose() override { ++disposes; }

    void publicar(const DeviceStatus &s) { Q_EMIT status(s); }

    std::optional<QString> remoto;
    QList<QJsonObject> comandos;
    QStringList conocidos;
    int conexiones = 0, refrescos = 0, ajustesProactivos = 0, disposes = 0;
};
