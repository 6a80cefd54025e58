#include "logind.h"

#include <QDBusMessage>

using namespace Qt::Literals::StringLiterals;

namespace logind {

namespace {

constexpr int kPlazoMs = 5000;

const QString kServicio = u"org.freedesktop.login1"_s;

bool llamar(const QDBusConnection &bus, const QString &ruta, const QString &interfaz, const QString &metodo,
            const QVariantList &args = {})
{
    if (!bus.isConnected())
        return false;
    QDBusMessage m = QDBusMessage::createMethodCall(kServicio, ruta, interfaz, metodo);
    m.setArguments(args);
    // Never a password prompt from a voice command.
    m.setInteractiveAuthorizationAllowed(false);
    return bus.call(m, QDBus::Block, kPlazoMs).type() == QDBusMessage::ReplyMessage;
}

} // namespace

bool bloquear(const QDBusConnection &sistema)
{
    // "auto": the caller's own session, or the user's graphical one when the program was
    // started outside any session (by the user's service manager, for instance).
    return llamar(sistema, u"/org/freedesktop/login1/session/auto"_s, u"org.freedesktop.login1.Session"_s, u"Lock"_s)
        || llamar(sistema, u"/org/freedesktop/login1"_s, u"org.freedesktop.login1.Manager"_s, u"LockSessions"_s);
}

bool suspender(const QDBusConnection &sistema)
{
    return llamar(sistema, u"/org/freedesktop/login1"_s, u"org.freedesktop.login1.Manager"_s, u"Suspend"_s,
                  {QVariant(false)});
}

} // namespace logind
