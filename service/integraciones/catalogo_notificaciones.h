#pragma once

#include <QByteArray>
#include <QString>

// The phone-app catalogue the PC app reads at start ("/api/v1/notifications/catalog"):
// published by whoever runs the service, checked before it is served.
namespace catalogo_notificaciones {

// Where the published catalogue lives inside the data folder.
[[nodiscard]] QString archivo(const QString &carpetaDatos);
// Why `json` cannot be served (empty when it can): too big, not a JSON object, no
// category with an app, an app without id.
[[nodiscard]] QString revisar(const QByteArray &json);
// Checks and writes `json` in one step, so readers never see half of it; the reason on failure.
[[nodiscard]] QString publicar(const QString &carpetaDatos, const QByteArray &json);
// The demonstration catalogue (version 2).
[[nodiscard]] QByteArray demo();

} // namespace catalogo_notificaciones
