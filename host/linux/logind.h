#pragma once

#include <QDBusConnection>

// Locking and sleep through systemd-logind on the system bus. The desktop's screen
// locker reacts to logind's lock request, whichever desktop it is.
namespace logind {

// Locks the caller's session, or when the caller has none the user's graphical session;
// if logind refuses that, every session. True when logind accepted a request.
[[nodiscard]] bool bloquear(const QDBusConnection &sistema);

// Suspends to RAM without asking for a password (a request that would need one fails).
// logind answers as soon as the suspend is under way.
[[nodiscard]] bool suspender(const QDBusConnection &sistema);

} // namespace logind
