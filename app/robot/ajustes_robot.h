#pragma once

#include "robot/device_status.h"
#include "robot/enums.h"
#include "robot/paired_moxel.h"
#include "robot/proactividad.h"

#include <QPointer>
#include <QSettings>

#include <optional>

// The robot's settings as this PC keeps them in the preferences: which robot it works
// for ("robotDeviceId"), how the robot behaves, and the robots seen here. Reading checks
// and bounds every value; writing goes straight through.
struct AjustesRobot
{
    QPointer<QSettings> prefs;
    QString robotId;
    bool provisioned = false;
    moxel::Personality personality = moxel::Personality::Friendly;
    QString plant = QStringLiteral("pothos");
    MoxelProactivitySettings proactivity;
    moxel::TonoNotificacion tono = moxel::TonoNotificacion::Clasico;
    QList<PairedMoxel> pairedMoxels;
    QString principalId;

    // "^moxel-[0-9a-f]{6}$", letter case ignored.
    [[nodiscard]] static bool idValido(const QString &id);
    // The service's own form of an id: lower case, as `idValido` checks it.
    [[nodiscard]] static bool esCanonico(const QString &id);

    // The linked robot as stored.
    void leerRobotId();
    // The main robot and the robots seen here.
    void leerRobotsVistos();
    void leerProactividad();
    // Personality and plant, only when an earlier companion app set this PC up; true then.
    bool leerProvision();
    // The robot's id as the device source knew it, empty when none.
    [[nodiscard]] QString deviceIdConocido() const;

    void escribir(const QString &clave, const QVariant &valor);
    // Stored at once: another copy of the app may read it next.
    void guardarRobotId(const QString &id);
    void guardar(const std::optional<QString> &remoteId);
    void guardarDeviceId(const std::optional<QString> &remoteId);
    // Takes the personality, plant, nudge cue and tone the robot reports; true when any changed.
    bool adoptarDelRobot(const DeviceStatus &s);
    // Remembers a robot seen here; true when the list changed (and was written).
    bool recordar(const QString &id, const QString &nombre, const std::optional<QString> &remoteId);
    [[nodiscard]] QStringList idsRecordados() const;
};
