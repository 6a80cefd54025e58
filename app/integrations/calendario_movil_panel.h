#pragma once

#include "integrations/phone_calendar_service.h"

#include <QObject>
#include <QPointer>
#include <QStringListModel>
#include <QtQml/qqmlregistration.h>

// The phone calendar panel of the store's sheet: checks the permission, then lists the
// first two local calendars. Without a phone calendar service it is the missing
// permission.
class CalendarioMovilPanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PhoneCalendarService *servicio READ servicio WRITE setServicio NOTIFY servicioChanged)
    Q_PROPERTY(Estado estado READ estado NOTIFY estadoChanged)
    // The names shown, at most two; "Calendario" for one without a name.
    Q_PROPERTY(QAbstractItemModel *calendarios READ calendarios CONSTANT)

public:
    enum Estado {
        Comprobando, // only a spinner
        SinPermiso,
        SinCalendarios,
        ConCalendarios,
    };
    Q_ENUM(Estado)

    static constexpr int kMostrados = 2;

    using QObject::QObject;

    [[nodiscard]] PhoneCalendarService *servicio() const { return _servicio; }
    void setServicio(PhoneCalendarService *s);
    [[nodiscard]] Estado estado() const { return _estado; }
    [[nodiscard]] QStringListModel *calendarios() { return &_calendarios; }

    // On opening and from "Conceder permisos de calendario": checks again.
    Q_INVOKABLE void comprobar();

Q_SIGNALS:
    void servicioChanged();
    void estadoChanged();

private:
    QCoro::Task<> revisar(int vuelta);
    void setEstado(Estado e);

    QPointer<PhoneCalendarService> _servicio;
    Estado _estado = Comprobando;
    QStringListModel _calendarios;
    int _vuelta = 0; // only the latest check may answer
};
