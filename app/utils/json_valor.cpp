/*
 * Converts JSON values to int or text, with the JSON overload of entero() passing its number on to
 * the double one.
 */
#include "utils/json_valor.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace json_valor {

std::optional<int> entero(double n)
{
    if (!std::isfinite(n))
        return std::nullopt;
    // Limits come before the cast: 3e9 gives 2147483647 and -2.7 gives -2.
    return static_cast<int>(
        std::clamp<double>(std::trunc(n), std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

std::optional<int> entero(const QJsonValue &v)
{
    if (!v.isDouble())
        return std::nullopt;
    return entero(v.toDouble());
}

QString texto(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 17);
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

} // namespace json_valor
