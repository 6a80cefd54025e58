#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>

// An unsigned 128-bit integer from two 64-bit halves. Money sums, differences and
// percentages must be exact for any 64-bit amount, and MSVC has no __int128.
struct Sin128
{
    quint64 alto = 0;
    quint64 bajo = 0;

    constexpr Sin128() = default;
    constexpr Sin128(quint64 valor) : bajo(valor) {} // NOLINT(google-explicit-constructor)
    constexpr Sin128(quint64 a, quint64 b) : alto(a), bajo(b) {}

    friend constexpr bool operator==(const Sin128 &, const Sin128 &) = default;
    friend constexpr std::strong_ordering operator<=>(const Sin128 &a, const Sin128 &b)
    {
        if (a.alto != b.alto)
            return a.alto <=> b.alto;
        return a.bajo <=> b.bajo;
    }
    friend constexpr Sin128 operator+(Sin128 a, Sin128 b)
    {
        const quint64 bajo = a.bajo + b.bajo;
        return {a.alto + b.alto + (bajo < a.bajo ? 1 : 0), bajo};
    }
    // Only for a >= b.
    friend constexpr Sin128 operator-(Sin128 a, Sin128 b)
    {
        return {a.alto - b.alto - (a.bajo < b.bajo ? 1 : 0), a.bajo - b.bajo};
    }
    [[nodiscard]] constexpr Sin128 doble() const { return {(alto << 1) | (bajo >> 63), bajo << 1}; }
    [[nodiscard]] constexpr bool bit(int i) const { return i >= 64 ? ((alto >> (i - 64)) & 1) : ((bajo >> i) & 1); }
};

namespace entero128 {

// The magnitude of `n`, INT64_MIN included.
[[nodiscard]] constexpr quint64 magnitud(qint64 n)
{
    return n < 0 ? quint64(0) - static_cast<quint64>(n) : static_cast<quint64>(n);
}

[[nodiscard]] constexpr Sin128 multiplicar(quint64 a, quint64 b)
{
    const quint64 a0 = a & 0xffffffffU, a1 = a >> 32, b0 = b & 0xffffffffU, b1 = b >> 32;
    const quint64 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
    const quint64 medio = (p00 >> 32) + (p01 & 0xffffffffU) + (p10 & 0xffffffffU);
    return {p11 + (p01 >> 32) + (p10 >> 32) + (medio >> 32), (medio << 32) | (p00 & 0xffffffffU)};
}

struct Division
{
    Sin128 cociente;
    Sin128 resto;
};

// Long division one bit at a time; `d` must not be 0.
[[nodiscard]] constexpr Division dividir(Sin128 n, Sin128 d)
{
    Division r;
    for (int i = 127; i >= 0; --i) {
        r.resto = r.resto.doble();
        if (n.bit(i))
            r.resto.bajo |= 1;
        r.cociente = r.cociente.doble();
        if (r.resto >= d) {
            r.resto = r.resto - d;
            r.cociente.bajo |= 1;
        }
    }
    return r;
}

// n ÷ d rounded half up (n, d as magnitudes: half away from zero); `d` must not be 0.
[[nodiscard]] constexpr Sin128 dividirRedondeado(Sin128 n, Sin128 d)
{
    const Division r = dividir(n, d);
    // resto >= d - resto, written so that nothing overflows.
    return r.resto >= d - r.resto ? r.cociente + Sin128(1) : r.cociente;
}

[[nodiscard]] inline QString decimal(Sin128 n)
{
    if (n == Sin128())
        return QStringLiteral("0");
    QString digitos;
    while (n != Sin128()) {
        const Division r = dividir(n, Sin128(10));
        digitos.prepend(QChar(u'0' + static_cast<char16_t>(r.resto.bajo)));
        n = r.cociente;
    }
    return digitos;
}

// A signed sum kept as the two sides, so no number of 64-bit terms can overflow it.
struct Suma
{
    Sin128 positivos;
    Sin128 negativos;

    void sumar(qint64 v)
    {
        if (v < 0)
            negativos = negativos + Sin128(magnitud(v));
        else
            positivos = positivos + Sin128(static_cast<quint64>(v));
    }
    [[nodiscard]] bool negativa() const { return negativos > positivos; }
    [[nodiscard]] Sin128 magnitudTotal() const { return negativa() ? negativos - positivos : positivos - negativos; }
};

} // namespace entero128
