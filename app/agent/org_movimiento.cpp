/*
 * Converts a move to and from JSON; toJson writes the same three keys that desde reads.
 */
#include "agent/org_movimiento.h"

using namespace Qt::Literals::StringLiterals;

std::optional<OrgMovimiento> OrgMovimiento::desde(const QJsonValue &valor)
{
    if (!valor.isObject())
        return std::nullopt;
    const QJsonObject o = valor.toObject();
    OrgMovimiento m{o.value(u"origen"_s).toString(), o.value(u"destino"_s).toString(), u"Otros"_s};
    if (m.origen.isEmpty() || m.destino.isEmpty())
        return std::nullopt;
    // Only an absent or null "monton" keeps "Otros"; an empty text is taken as it is.
    const QJsonValue monton = o.value(u"monton"_s);
    if (!monton.isUndefined() && !monton.isNull())
        m.monton = monton.toString();
    return m;
}

QJsonObject OrgMovimiento::toJson() const
{
    return {{u"origen"_s, origen}, {u"destino"_s, destino}, {u"monton"_s, monton}};
}
