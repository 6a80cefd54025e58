#include "reglas.h"

bool pinDebil(const QString &pin)
{
    if (pin.size() != 6)
        return true;
    for (QChar c : pin) {
        // Not QChar::isDigit(): that would let Arabic-Indic or full-width digits in.
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return true;
    }
    bool iguales = true, sube = true, baja = true;
    for (int i = 1; i < pin.size(); ++i) {
        const int paso = pin[i].unicode() - pin[i - 1].unicode();
        iguales = iguales && paso == 0;
        sube = sube && paso == 1;
        baja = baja && paso == -1;
    }
    return iguales || sube || baja;
}

bool emailPlausible(const QString &email)
{
    // Deliberately loose: the address only has to be able to receive a recovery code,
    // and a stricter check would turn away real addresses.
    if (email.isEmpty() || email.size() > 254 || email.count(QLatin1Char('@')) != 1)
        return false;
    for (QChar c : email) {
        if (c.isSpace())
            return false;
    }
    const qsizetype arroba = email.indexOf(QLatin1Char('@'));
    return arroba > 0 && email.mid(arroba + 1).contains(QLatin1Char('.'));
}

QString enmascararEmail(const QString &email)
{
    if (email.isEmpty())
        return {};
    const qsizetype arroba = email.indexOf(QLatin1Char('@'));
    if (arroba <= 0)
        return QStringLiteral("***");
    return email.left(1) + QStringLiteral("***") + email.mid(arroba);
}
