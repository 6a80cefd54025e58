/*
 * Writes peso amounts as text and reads typed text back. Formatting ends in the pesos() that takes
 * sign and magnitude apart, so INT64_MIN and sums beyond 64 bits follow the common path.
 * formatoMiles() joins both directions: it filters the digits, parses them and groups them again.
 */
#include "finance/dinero.h"

using namespace Qt::Literals::StringLiterals;

namespace dinero {

namespace {

QString agrupar(const QString &digitos)
{
    QString r;
    r.reserve(digitos.size() + digitos.size() / 3);
    for (qsizetype i = 0; i < digitos.size(); ++i) {
        // A dot goes in when the digits left are a multiple of 3: "1500000" gets one at i = 1 (6
        // left) and at i = 4 (3 left).
        if (i > 0 && (digitos.size() - i) % 3 == 0)
            r += u'.';
        r += digitos.at(i);
    }
    return r;
}

} // namespace

QString pesos(bool negativo, Sin128 magnitud)
{
    return (negativo && magnitud != Sin128() ? u"-$"_s : u"$"_s) + agrupar(entero128::decimal(magnitud));
}

QString pesos(qint64 n) { return pesos(n < 0, Sin128(entero128::magnitud(n))); }

QString miles(qint64 n)
{
    QString r = pesos(n);
    r.remove(u'$');
    return r;
}

QString pesosDiferencia(qint64 a, qint64 b)
{
    // The true difference always fits in 64 unsigned bits; modular subtraction finds it.
    if (a >= b)
        return pesos(false, Sin128(static_cast<quint64>(a) - static_cast<quint64>(b)));
    return pesos(true, Sin128(static_cast<quint64>(b) - static_cast<quint64>(a)));
}

QString balance(qint64 ingresos, qint64 gastos)
{
    return (ingresos >= gastos ? u"+"_s : QString()) + pesosDiferencia(ingresos, gastos);
}

QString balance(const entero128::Suma &neto)
{
    return (neto.negativa() ? QString() : u"+"_s) + pesos(neto.negativa(), neto.magnitudTotal());
}

qint64 leerMiles(const QString &texto)
{
    QString limpio = texto;
    limpio.remove(u'.');
    bool ok = false;
    // Text that is empty or beyond 64 bits fails to parse and so reads as 0.
    const qint64 n = limpio.toLongLong(&ok);
    return ok ? n : 0;
}

QString formatoMiles(const QString &tecleado)
{
    QString digitos;
    for (const QChar c : tecleado) {
        if (c >= u'0' && c <= u'9' && digitos.size() < kMaxDigitos)
            digitos += c;
    }
    // Thirteen digits always fit in qint64. Leading zeros vanish: "007" gives "7".
    return digitos.isEmpty() ? QString() : miles(digitos.toLongLong());
}

} // namespace dinero
