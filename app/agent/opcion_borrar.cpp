/*
 * Builds a deletable item from its JSON object; the values must follow the order of the struct's
 * members.
 */
#include "agent/opcion_borrar.h"

#include "utils/json_valor.h"

using json_valor::texto;

OpcionBorrar OpcionBorrar::fromJson(const QJsonObject &json)
{
    return {texto(json.value(QStringLiteral("id"))), texto(json.value(QStringLiteral("dom"))),
            texto(json.value(QStringLiteral("label"))), texto(json.value(QStringLiteral("cuando")))};
}
