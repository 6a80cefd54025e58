#pragma once

#include <QJsonObject>
#include <QString>

// The answer of one link-service call, and the Spanish sentence the link screen shows.
struct VincRes
{
    int status = 0; // HTTP status; 0 when no answer was obtained
    QJsonObject json; // the body when it is a JSON object, else empty

    [[nodiscard]] QString error() const;
    [[nodiscard]] QString mensaje() const;
};

// Whether a robot has an owner (absent: the service did not answer) and its e-mail.
struct EstadoDueno
{
    std::optional<bool> dueno;
    QString email;
    // The service answered that no robot has that id: typed wrong, not a network problem.
    bool noExiste = false;
};
