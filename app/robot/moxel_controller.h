#pragma once

#include "finance/finanzas.h"
#include "ideas/nota.h"
#include "mail/correo_aviso.h"
#include "planner/estado_agenda.h"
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

#include <qcorotask.h>

class NotificationService;

// The one observable object the screens read about the robot: which robot this PC
// works for, its latest status, the robot-related preferences, and (as features land)
// the user's data kept by the service.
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
    Q_PROPERTY(NotificationService *notificationService READ notificationService CONSTANT)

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
    // The phone apps allowed to notify (integrations/notification_service.h).
    [[nodiscard]] NotificationService *notificationService() const { return _notificaciones; }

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
    void dispose();

    // Ideas and mail notices, kept for the screens (ideas/notas_controller.cpp,
    // mail/correo_controller.cpp). notasChanged and correoAvisosChanged cover each
    // group's list and flags.
    [[nodiscard]] const QList<Nota> &notas() const { return _notas; }
    [[nodiscard]] bool loadingNotas() const { return _loadingNotas; }
    QCoro::Task<> fetchNotas();
    QCoro::Task<bool> createNota(QString texto);
    QCoro::Task<bool> deleteNota(QString id);
    [[nodiscard]] const QList<CorreoAviso> &correoAvisos() const { return _correoAvisos; }
    [[nodiscard]] bool loadingAvisos() const { return _loadingAvisos; }
    [[nodiscard]] bool avisosErr() const { return _avisosErr; }
    QCoro::Task<> fetchCorreoAvisos();
    QCoro::Task<> marcarCorreoVisto(int id = 0);
    QCoro::Task<bool> cancelarCorreoAviso(int id);
    QCoro::Task<bool> editarCorreoAviso(int id, QString tipo, QString valor);

    // "^moxel-[0-9a-f]{6}$", letter case ignored.
    [[nodiscard]] static bool _idValido(const QString &id) { return AjustesRobot::idValido(id); }

    // The robot's agenda: reminders, recommendations, calendar events, weather, and the
    // one-time upload of reminders older versions kept on the PC (planner/controlador_agenda.cpp).
    Q_PROPERTY(bool loadingReminders READ loadingReminders NOTIFY loadingRemindersChanged)
    Q_PROPERTY(bool loadingEventos READ loadingEventos NOTIFY loadingEventosChanged)
    Q_PROPERTY(bool migrandoAgenda READ migrandoAgenda NOTIFY migrandoAgendaChanged)
    Q_PROPERTY(QString clima READ clima NOTIFY climaChanged)
    [[nodiscard]] const QList<Reminder> &reminders() const { return _agenda.reminders; }
    [[nodiscard]] bool loadingReminders() const { return _agenda.turnosReminders.enVuelo > 0; }
    [[nodiscard]] const QList<QJsonObject> &recos() const { return _agenda.recos; }
    [[nodiscard]] const QList<CalendarEvent> &eventos() const { return _agenda.eventos; }
    [[nodiscard]] bool loadingEventos() const { return _agenda.turnosEventos.enVuelo > 0; }
    [[nodiscard]] const QList<CalendarEvent> &localEvents() const { return _agenda.localEvents; }
    [[nodiscard]] bool migrandoAgenda() const { return _agenda.migrandoAgenda; }
    [[nodiscard]] QString clima() const; // "23° · Soleado", empty without weather
    QCoro::Task<> fetchReminders();
    QCoro::Task<bool> createReminder(NuevoRecordatorio r);
    QCoro::Task<bool> deleteReminder(QString id);
    QCoro::Task<> toggleReminder(QString id, bool enabled);
    QCoro::Task<> fetchRecos();
    QCoro::Task<> fetchGCalEvents();
    QCoro::Task<> fetchClima();
    QCoro::Task<> _migrarEventosLocales();
Q_SIGNALS:
    void remindersChanged();
    void recosChanged();
    void eventosChanged();
    void loadingRemindersChanged();
    void loadingEventosChanged();
    void migrandoAgendaChanged();
    void climaChanged();

private:
    void _cargarEventosLocales();
    void _guardarEventosLocales();
    void _refrescarAgenda();
    EstadoAgenda _agenda;
    Reloj &_reloj;

public:
Q_SIGNALS:
    void robotIdChanged();
    void deviceIdChanged();
    void guardandoIdChanged();
    void statusChanged();
    void avisoMinChanged();
    // The robot-related preferences without a property of their own (personality,
    // proactivity, the paired robots, the child mode, ...).
    void ajustesChanged();
    // The robot's lists (calendar, reminders, weather) should be fetched again; feature
    // services listen here.
    void refrescarListas();
    void notasChanged();
    void correoAvisosChanged();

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
    NotificationService *_notificaciones = nullptr;
    quint64 _estadosRecibidos = 0;
    Avisos _avisos{this};
    QVariantList _ajustesAvisados;

    // Finances (app/finance/finanzas_controller.cpp): the summary and settings last read;
    // periods and history belong to the finance screen.
    Q_PROPERTY(FinResumen resumen READ resumen NOTIFY resumenChanged)
    // Set with the first summary read; never cleared after.
    Q_PROPERTY(bool hayResumen READ hayResumen NOTIFY resumenChanged)
    Q_PROPERTY(FinConfig finConfig READ finConfig NOTIFY finConfigChanged)
public:
    [[nodiscard]] FinResumen resumen() const { return _resumen.value_or(FinResumen{}); }
    [[nodiscard]] FinConfig finConfig() const { return _finConfig.value_or(FinConfig{}); }
    [[nodiscard]] bool hayResumen() const { return _resumen.has_value(); }
    [[nodiscard]] bool hayFinConfig() const { return _finConfig.has_value(); }
    QCoro::Task<> fetchFinanzas();
    QCoro::Task<std::optional<FinPeriodo>> fetchFinPeriodo(QString p, int off);
    QCoro::Task<QList<FinMesHist>> fetchFinHistorico();
    QCoro::Task<std::optional<FinConfig>> fetchFinConfig();
    QCoro::Task<bool> addMovimiento(QString categoria, QString descripcion, QDateTime fecha, qint64 monto,
                                    QString tipo);
    QCoro::Task<bool> editMovimiento(Movimiento m);
    QCoro::Task<bool> deleteMovimiento(QString id);
    QCoro::Task<bool> setPresupuesto(qint64 monto);
    QCoro::Task<bool> saveFinConfig(FinConfig config);
Q_SIGNALS:
    void resumenChanged();
    void finConfigChanged();

private:
    // POST `ruta` with "device" first, then `campos` in order; on 200 the summary is read
    // again before the answer, so a caller that reloads sees the change everywhere.
    QCoro::Task<bool> _finPost(QString ruta, finanzas::Miembros campos);
    // The lists the delete panel may have touched, read again together.
    QCoro::Task<> _refrescarTrasBorrar();
    std::optional<FinResumen> _resumen;
    std::optional<FinConfig> _finConfig;
    QList<Nota> _notas;
    bool _loadingNotas = false;
    QList<CorreoAviso> _correoAvisos;
    bool _loadingAvisos = false;
    bool _avisosErr = false;
};
