#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

// One file the organizer moved: kept in memory and in the folder's manifest so that the
// sort can be undone, also after the app was closed.
struct OrgMovimiento
{
    QString origen;
    QString destino;
    QString monton;

    // No move unless the value is an object with a non-empty "origen" and "destino";
    // a missing "monton" means "Otros".
    [[nodiscard]] static std::optional<OrgMovimiento> desde(const QJsonValue &valor);
    [[nodiscard]] QJsonObject toJson() const;

    friend bool operator==(const OrgMovimiento &, const OrgMovimiento &) = default;
};
