#pragma once

#include "finance/entero128.h"

#include <QString>

// Money as every finance screen writes and reads it: whole pesos, "." between groups
// of three digits, no decimals.
namespace dinero {

// "-" when negative, "$", then the grouped digits of |n| (INT64_MIN keeps every digit).
[[nodiscard]] QString pesos(qint64 n);
// pesos() without its "$".
[[nodiscard]] QString miles(qint64 n);
// The same for an exact value beyond 64 bits (sums, differences).
[[nodiscard]] QString pesos(bool negativo, Sin128 magnitud);
// a − b, exact for any two 64-bit values.
[[nodiscard]] QString pesosDiferencia(qint64 a, qint64 b);
// "+" unless negative, then pesos of a − b (balances and nets).
[[nodiscard]] QString balance(qint64 ingresos, qint64 gastos);
[[nodiscard]] QString balance(const entero128::Suma &neto);

// Every "." removed and the rest read as an integer; 0 when that does not parse.
[[nodiscard]] qint64 leerMiles(const QString &texto);

// The digits a money field may hold.
inline constexpr int kMaxDigitos = 13;
// The input rule of every money field: only the digits 0-9 stay, at most the first 13,
// shown as miles() of their value; empty when no digit is left.
[[nodiscard]] QString formatoMiles(const QString &tecleado);

} // namespace dinero
