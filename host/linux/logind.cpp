#include "logind.h"

#include <QDBusMessage>
#include <QDBusPendingCall>

#include <qcorodbus.h>

using namespace Qt::Literals::StringLiterals;

namespace logind {

namespace {

constexpr int kPlazoMs = 5000;

const QString kServicio = u"org.freedesktop.login1"_s;

QCoro::Task<bool> llamar(QDBusConnection bus, QString ruta, QString interfaz, QString metodo, QVariantList args)
{
    if (!bus.isConnected())
        co_return false;
    QDBusMessage m = QDBusMessage::createMethodCall(kServicio, ruta, interfaz, metodo);
    m.setArguments(args);
    // Never a password prompt from a voice command.
    m.setInteractiveAuthorizationAllowed(false);
    const QDBusPendingCall llamada = bus.asyncCall(m, kPlazoMs);
    const QDBusMessage r = co_await llamada;
    co_return r.type() == QDBusMessage::ReplyMessage;
}

} // namespace

QCoro::Task<bool> bloquear(QDBusConnection sistema)
{
    // "auto": the caller's own session, or the user's graphical one when the program was
    // started outside any session (by the user's service manager, for instance).
    const bool sesion = co_await llamar(sistema, u"/org/freedesktop/login1/session/auto"_s,
                                        u"org.freedesktop.login1.Session"_s, u"Lock"_s, QVariantList());
    if (sesion)
        co_return true;
    co_return co_await llamar(sistema, u"/org/freedesktop/login1"_s, u"org.freedesktop.login1.Manager"_s,
                              u"LockSessions"_s, QVariantList());
}

QCoro::Task<bool> suspender(QDBusConnection sistema)
{
    QVariantList args;
    args << QVariant(false);
    co_return co_await llamar(sistema, u"/org/freedesktop/login1"_s, u"org.freedesktop.login1.Manager"_s, u"Suspend"_s,
                              args);
}

} // namespace logind
