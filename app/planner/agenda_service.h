#pragma once

#include "planner/estado_agenda.h"
#include "utils/avisos.h"
#include "utils/reloj.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

class MoxelController;
class QSettings;

// The one owner of the robot's agenda in this app: reminders, recommendations, calendar
// events and weather as the service keeps them, and the one-time upload of reminders that
// older versions kept on the PC. Each list is read again when the robot asks for it
// (`MoxelController::refrescarListas`), and a change is announced only when it took.
class AgendaService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo crea el arranque")
    Q_PROPERTY(bool loadingReminders READ loadingReminders NOTIFY loadingRemindersChanged)
    Q_PROPERTY(bool loadingEventos READ loadingEventos NOTIFY loadingEventosChanged)
    Q_PROPERTY(bool migrandoAgenda READ migrandoAgenda NOTIFY migrandoAgendaChanged)
    Q_PROPERTY(QString clima READ clima NOTIFY climaChanged)

public:
    // The robot whose agenda this is (its id is read at each request); `prefs` keeps the
    // reminders older versions left on the PC until the service has them.
    AgendaService(MoxelController *robot, QSettings *prefs, Reloj &reloj = Reloj::real(), QObject *parent = nullptr);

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
    [[nodiscard]] QString deviceId() const;
    void _cargarEventosLocales();
    void _guardarEventosLocales();
    void _refrescar();
    // One read of a list the robot keeps, in its own turn: the entries under `clave`, or
    // nothing when the read failed or a newer read has already replaced the list.
    QCoro::Task<std::optional<QJsonArray>> _leerLista(EstadoAgenda::Turnos EstadoAgenda::*turnos, QString ruta,
                                                      QString clave, QString frase);
    // Notifies the properties whose value changed.
    void avisar() { _avisos.revisar(); }

    QPointer<MoxelController> _robot;
    QPointer<QSettings> _prefs;
    Reloj &_reloj;
    EstadoAgenda _agenda;
    Avisos _avisos{this};
};
