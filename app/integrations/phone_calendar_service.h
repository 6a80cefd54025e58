#pragma once

#include "platform/canal_seguro.h"

#include <QList>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

// The phone's own calendars, read through the native method channel "moxel.calendar"
// ("hasPermissions", "requestPermissions", "retrieveCalendars"). No desktop host offers
// that channel: every call then fails, which reads as no permission.
class PhoneCalendarService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo crea el arranque")

public:
    // `canal` must outlive the service.
    explicit PhoneCalendarService(WorkspaceChannel &canal, QObject *parent = nullptr);

    // "hasPermissions", and "requestPermissions" when that is not true; anything but a
    // true answer counts as false.
    [[nodiscard]] QCoro::Task<bool> ensurePermissions();
    // The map entries of "retrieveCalendars"; empty when it fails.
    [[nodiscard]] QCoro::Task<QList<QVariantMap>> listCalendars();

private:
    [[nodiscard]] QCoro::Task<bool> si(QString metodo);

    CanalSeguro _canal;
};
