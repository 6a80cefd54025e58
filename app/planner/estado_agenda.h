#pragma once

#include "planner/calendar_event.h"
#include "planner/reminder.h"

#include <QJsonObject>
#include <QList>
#include <QString>

// What the controller holds of the robot's agenda. Each list remembers the number of
// the request that last replaced it, so a slower, older reply never overwrites a newer one.
struct EstadoAgenda
{
    struct Turnos
    {
        quint64 pedido = 0; // last request started
        quint64 aplicado = 0; // request whose reply the list shows
        int enVuelo = 0;
        // A number for a new request.
        quint64 empezar()
        {
            ++enVuelo;
            return ++pedido;
        }
        // Whether the reply of request `n` may replace the list (newer than the one shown).
        bool aceptar(quint64 n)
        {
            if (n <= aplicado)
                return false;
            aplicado = n;
            return true;
        }
    };

    QList<Reminder> reminders;
    Turnos turnosReminders;
    QList<QJsonObject> recos;
    Turnos turnosRecos;
    QList<CalendarEvent> eventos;
    Turnos turnosEventos;
    int climaTemp = 0;
    QString climaCond;
    bool hayClima = false;
    QList<CalendarEvent> localEvents;
    bool migrandoAgenda = false;
    bool migradoEnEstaSesion = false;
};

// The fields `createReminder` sends; the rest of a reminder is the service's to decide.
struct NuevoRecordatorio
{
    qint64 at_s = 0;
    QString tipo;
    QString titulo;
    QString cat = QStringLiteral("general");
    QString dias;
    QString horas;
    QString leads;
    QString recurrencia;
};
