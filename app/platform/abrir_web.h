#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// Opening an address the service handed over, in the user's default browser. Only web
// addresses: what comes from the service must never open a local file or start a
// program through some other scheme.
namespace abrir_web {

// The browser; callers keep their own so tests can record instead.
using Abridor = std::function<bool(const QUrl &)>;

// QDesktopServices::openUrl.
[[nodiscard]] Abridor delSistema();

// True when `url` is an http(s) address with a host and `abridor` opened it; anything
// else is logged and left closed.
[[nodiscard]] bool abrir(const QString &url, const Abridor &abridor);

} // namespace abrir_web
