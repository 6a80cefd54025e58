#pragma once

#include <QDBusConnection>

#include <qcorotask.h>

// Locking and sleep through systemd-logind on the system bus. The desktop's screen
// locker reacts to logind's lock request, whichever desktop it is. The calls are
// asynchronous: the answer is awaited, never waited for.
namespace logind {

// Locks the caller's session, or when the caller has none the user's graphical session;
// if logind refuses that, every session. True when logind accepted a request.
[[nodiscard]] QCoro::Task<bool> bloquear(QDBusConnection sistema);

// Suspends to RAM without asking for a password (a request that would need one fails).
// logind answers as soon as the suspend is under way.
[[nodiscard]] QCoro::Task<bool> suspender(QDBusConnection sistema);

} // namespace logind
