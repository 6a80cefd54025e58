#pragma once

#include <QJsonValue>
#include <QString>

#include <cmath>
#include <optional>

// An item id as clients send it: a positive whole number, as JSON number or as text.
[[nodiscard]] inline std::optional<qint64> idEntero(const QJsonValue &v)
{
    if (v.isDouble()) {
        const double n = v.toDouble();
        if (std::isfinite(n) && n >= 1 && n <= 9e15 && std::trunc(n) == n)
            return static_cast<qint64>(n);
        return std::nullopt;
    }
    bool ok = false;
    const qint64 n = v.toString().toLongLong(&ok);
    return ok && n >= 1 ? std::optional(n) : std::nullopt;
}
