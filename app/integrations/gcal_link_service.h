#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <qcorotask.h>

#include <optional>

// The calendar accounts the service linked for a robot: listing, unlinking, and the page
// that starts linking one in the browser.
namespace GCalLinkService {

// The linked addresses; empty on any failure or unreadable answer. `prov` "google" or
// "ms", empty for all.
[[nodiscard]] QCoro::Task<QStringList> accounts(QString device, QString prov);
// True only when the service answered 200.
[[nodiscard]] QCoro::Task<bool> unlinkAccount(QString device, QString email);
// The browser's start page: `ruta` ("/gcal/start", "/ms/start") with "device" and, when
// this PC holds one for that robot, "t" = its link token, both percent-encoded.
[[nodiscard]] QUrl urlInicio(const QString &ruta, const QString &device, const std::optional<QString> &token);

// The addresses in an accounts answer: the text members of "accounts".
[[nodiscard]] QStringList leerCuentas(const QByteArray &cuerpo);
// "device=…&email=…", every byte but letters, digits and "-._~" percent-encoded (so a
// "+" in an address is not read as a blank).
[[nodiscard]] QByteArray formulario(const QString &device, const QString &email);

} // namespace GCalLinkService
