/*
 * Asks the native calendar channel for permission and for the list of calendars, treating a failed
 * call and an answer of an unexpected type alike: as "no" or as an empty list.
 */
#include "integrations/phone_calendar_service.h"

using namespace Qt::Literals::StringLiterals;

PhoneCalendarService::PhoneCalendarService(WorkspaceChannel &canal, QObject *parent) : QObject(parent), _canal(canal) {}

// The name is taken by value because a coroutine can be suspended while a caller's temporary is
// already gone.
QCoro::Task<bool> PhoneCalendarService::si(QString metodo)
{
    const std::optional<QVariant> r = co_await _canal.invocar(std::move(metodo));
    // Only a real yes: a host answering text or a number has not granted anything.
    co_return r && r->typeId() == QMetaType::Bool && r->toBool();
}

QCoro::Task<bool> PhoneCalendarService::ensurePermissions()
{
    // Held in locals: g++ 12 mishandles a co_await inside `||`.
    const bool tiene = co_await si(u"hasPermissions"_s);
    if (tiene)
        co_return true;
    // Reached only when permission is not yet held, so a granted one is not requested again.
    const bool concedido = co_await si(u"requestPermissions"_s);
    co_return concedido;
}

QCoro::Task<QList<QVariantMap>> PhoneCalendarService::listCalendars()
{
    const std::optional<QVariant> r = co_await _canal.invocar(u"retrieveCalendars"_s);
    QList<QVariantMap> calendarios;
    if (!r || r->typeId() != QMetaType::QVariantList)
        co_return calendarios;
    const QVariantList lista = r->toList();
    for (const QVariant &v : lista) {
        if (v.typeId() == QMetaType::QVariantMap)
            calendarios.append(v.toMap());
    }
    co_return calendarios;
}
