#pragma once

#include "robot/ajustes_robot.h"
#include "robot/device_status.h"
#include "robot/moxel_device.h"
#include "robot/paired_moxel.h"
#include "robot/proactividad.h"
#include "robot/servicio_robot.h"
#include "utils/avisos.h"
#include "utils/reloj.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSettings>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <vector>

#include <qcorotask.h>

// The one observable object the screens read about the robot: which robot this PC
// works for, its latest status and the robot-related preferences. The user's data the
// service keeps belongs to each area's own service (agenda, finance, ideas, mail notices).
class MoxelController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo crea el registro de servicios")
    Q_PROPERTY(QString robotId READ robotId NOTIFY robotIdChanged)
    Q_PROPERTY(QString deviceId READ deviceId NOTIFY deviceIdChanged)
    Q_PROPERTY(bool guardandoId READ guardandoId NOTIFY guardandoIdChanged)
    Q_PROPERTY(DeviceStatus status READ status NOTIFY statusChanged)
    Q_PROPERTY(int avisoMin READ avisoMin NOTIFY avisoMinChanged)

public:
    MoxelController(MoxelDevice *device, QSettings *prefs, Reloj &reloj = Reloj::real(), QObject *parent = nullptr);
    ~MoxelController() override;

    [[nodiscard]] QString robotId() const { return _ajustes.robotId; }
    [[nodiscard]] QString deviceId() const { return _status.deviceId.isEmpty() ? _ajustes.robotId : _status.deviceId; }
    [[nodiscard]] bool guardandoId() const { return _guardandoId; }
    [[nodiscard]] const DeviceStatus &status() const { return _status; }
    [[nodiscard]] bool provisioned() const { return _ajustes.provisioned; }
    [[nodiscard]] moxel::Personality personality() const { return _ajustes.personality; }
    [[nodiscard]] QString plant() const { return _ajustes.plant; }
    [[nodiscard]] const MoxelProactivitySettings &proactivity() const { return _ajustes.proactivity; }
    [[nodiscard]] moxel::TonoNotificacion tono() const { return _ajustes.tono; }
    [[nodiscard]] const QList<PairedMoxel> &pairedMoxels() const { return _ajustes.pairedMoxels; }
    [[nodiscard]] QString principalId() const { return _ajustes.principalId; }
    [[nodiscard]] const QSet<QString> &temasProactivos() const { return _temasProactivos; }
    [[nodiscard]] const std::optional<ModoNino> &modoNino() const { return _modoNino; }
    [[nodiscard]] QString modoNinoDe() const { return _modoNinoDe; }
    [[nodiscard]] int avisoMin() const { return _avisoMin; }

    // Stores the service's canonical form of `id` under "robotDeviceId" and points the
    // device source at it.
    QCoro::Task<> setRobotId(QString id);
    Q_INVOKABLE void elegirRobot(const QString &id);
    QCoro::Task<> conectar();
    Q_INVOKABLE void reconectar();
    QCoro::Task<> testCmd(QJsonObject cmd);
    QCoro::Task<> ajuste(QJsonObject cmd);
    QCoro::Task<> _syncAhora();
    QCoro::Task<> setCountry(QString country);
    // Stores the weather city at once (preferences, device source); what the service
    // says about it is the integrations' business (integrations/clima_panel.h).
    void setCity(const QString &city);
    QCoro::Task<> fetchAviso();
    QCoro::Task<bool> setAviso(int minutos);
    QCoro::Task<> fetchModoNino();
    QCoro::Task<> _fetchConfigServidor();
    QCoro::Task<> _fetchTemasProactivos();
    // Deletes the items the user picked in the delete panel; the text to show, empty
    // when the service deleted them.
    QCoro::Task<QString> borrarElegidos(QStringList ids);
    // A feature area's data the delete panel may have touched: read again (all together)
    // before the robot hears of a deletion.
    void releerTrasBorrar(std::function<QCoro::Task<>()> releer) { _releerTrasBorrar.append(std::move(releer)); }
    void dispose();

    // "^moxel-[0-9a-f]{6}$", letter case ignored.
    [[nodiscard]] static bool _idValido(const QString &id) { return AjustesRobot::idValido(id); }

Q_SIGNALS:
    void robotIdChanged();
    void deviceIdChanged();
    void guardandoIdChanged();
    void statusChanged();
    void avisoMinChanged();
    // The robot-related preferences without a property of their own (personality,
    // proactivity, the paired robots, the child mode, ...).
    void ajustesChanged();
    // The robot's lists (calendar, reminders, weather) should be fetched again; the
    // feature services listen here.
    void refrescarListas();

private:
    // Notifies what changed since the last notice.
    void avisar();
    [[nodiscard]] QVariantList ajustes() const;

    void _loadPrefs();
    void _persist();
    void reaccionar(const DeviceStatus &nuevo);
    // A status whose id is not the linked robot's as written: kept only when the service's
    // canonical form of that id is the linked robot, else dropped.
    QCoro::Task<> _aceptarSiEsElVinculado(DeviceStatus nuevo, quint64 turno);
    void recordar(const QString &id, const QString &nombre, const std::optional<QString> &remoteId);
    void empezarFetchesDelRobot();

    QPointer<MoxelDevice> _device;
    AjustesRobot _ajustes;
    ServicioRobot *_servicio;
    DeviceStatus _status;
    bool _guardandoId = false;
    QSet<QString> _principalEnviado;
    QSet<QString> _temasProactivos{QStringLiteral("news")};
    std::optional<ModoNino> _modoNino;
    QString _modoNinoDe;
    int _avisoMin = 10;
    quint64 _estadosRecibidos = 0;
    Avisos _avisos{this};
    QVariantList _ajustesAvisados;

    // What the feature areas read again after the delete panel removed items.
    QList<std::function<QCoro::Task<>()>> _releerTrasBorrar;
    // The lists the delete panel may have touched, read again together.
    QCoro::Task<> _refrescarTrasBorrar();
};
