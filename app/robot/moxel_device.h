#pragma once

#include "robot/device_status.h"
#include "robot/proactividad.h"

#include <QJsonObject>
#include <QObject>

#include <qcorotask.h>

// A source of the robot's status records and the few operations the controller asks
// of the robot. `status` carries only records published after one listens.
class MoxelDevice : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Start (or restart) reaching the robot. (QObject already owns the name "connect".)
    virtual QCoro::Task<> conectar() = 0;
    virtual QCoro::Task<> connectKnown(QString id) = 0;
    [[nodiscard]] virtual std::optional<QString> remoteId() const = 0;
    virtual QCoro::Task<> testCmd(QJsonObject cmd) = 0;
    virtual QCoro::Task<> refreshState() = 0;
    virtual QCoro::Task<> setProactiveEnabled(bool on) = 0;
    virtual QCoro::Task<> setProactivitySettings(MoxelProactivitySettings ajustes) = 0;
    virtual void dispose() = 0;

Q_SIGNALS:
    void status(const DeviceStatus &status);
};
