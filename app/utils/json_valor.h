#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

// Reading single JSON values the way every part of the program should: numbers never
// reach an int by a bare cast (out of range that is undefined behaviour), and a member
// shown as text reads the same wherever it comes from.
namespace json_valor {

// A JSON number as an int: the fraction is dropped and values beyond int saturate, so
// a wild value never wraps into a plausible wrong one. Anything that is not a finite
// number (missing, null, text, NaN, infinity) is none.
[[nodiscard]] std::optional<int> entero(const QJsonValue &v);

// The same rule for a number already read.
[[nodiscard]] std::optional<int> entero(double n);

// Strings as they are, numbers with all their digits, booleans as
// "true"/"false"; anything else is empty.
[[nodiscard]] QString texto(const QJsonValue &v);

} // namespace json_valor
