#pragma once

#include <QObject>
#include <QPointer>
#include <QSettings>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

// The one observable object the screens read about the robot: which robot this PC
// works for, and (as features land) its state and the user's data.
class MoxelController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo crea el registro de servicios")
    Q_PROPERTY(QString robotId READ robotId NOTIFY cambiado)
    Q_PROPERTY(QString deviceId READ deviceId NOTIFY cambiado)
    Q_PROPERTY(bool guardandoId READ guardandoId NOTIFY cambiado)

public:
    explicit MoxelController(QSettings *prefs, QObject *parent = nullptr);

    [[nodiscard]] QString robotId() const { return _robotId; }
    [[nodiscard]] QString deviceId() const { return _robotId; }
    [[nodiscard]] bool guardandoId() const { return _guardandoId; }

    // Stores the service's canonical form of `id` under "robotDeviceId".
    QCoro::Task<> setRobotId(QString id);
    // The same, started from a screen.
    Q_INVOKABLE void elegirRobot(const QString &id);

    // "^moxel-[0-9a-f]{6}$", letter case ignored.
    [[nodiscard]] static bool _idValido(const QString &id);

Q_SIGNALS:
    void cambiado();

private:
    void _loadPrefs();

    QPointer<QSettings> _prefs;
    QString _robotId;
    bool _guardandoId = false;
};
