#pragma once

#include "robot/moxel_device.h"
#include "robot/paired_moxel.h"
#include "utils/reloj.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <qcorotask.h>

#include <optional>

// What is asked of and told to the service and the robot about one robot: its
// configuration, proactive topics, child mode and reminder notice, the robots paired on
// this PC, and settings commands. Answers come back as values; the controller keeps
// them.
class ServicioRobot : public QObject
{
    Q_OBJECT

public:
    ServicioRobot(MoxelDevice *device, Reloj &reloj, QObject *parent = nullptr);

    // Where the robot is, as the service keeps it; none when unreadable or empty.
    struct Lugar
    {
        QString city;
        QString country;
    };

    QCoro::Task<> testCmd(QJsonObject cmd);
    // A setting sent to the robot, then its status read back once the robot applied it.
    QCoro::Task<> ajuste(QJsonObject cmd);
    QCoro::Task<> syncAhora();

    QCoro::Task<std::optional<Lugar>> leerLugar(QString deviceId);
    QCoro::Task<std::optional<QSet<QString>>> leerTemasProactivos(QString deviceId);
    QCoro::Task<std::optional<ModoNino>> leerModoNino(QString deviceId);
    QCoro::Task<> cambiarLugar(QString robotId, QString country, QString city);
    // Minutes before a reminder the robot gives notice; none when unreadable.
    QCoro::Task<std::optional<int>> leerAviso(QString robotId);
    QCoro::Task<bool> cambiarAviso(QString robotId, int minutos);
    // Tells the service which robots share this PC (only when there are several).
    QCoro::Task<> sincronizarGrupo(QStringList ids);

private:
    QPointer<MoxelDevice> _device;
    Reloj &_reloj;
};
