#include "agent/opcion_borrar.h"

#include <QJsonValue>

namespace {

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

} // namespace

OpcionBorrar OpcionBorrar::fromJson(const QJsonObject &json)
{
    return {texto(json.value(QStringLiteral("id"))), texto(json.value(QStringLiteral("dom"))),
            texto(json.value(QStringLiteral("label"))), texto(json.value(QStringLiteral("cuando")))};
}
