/*
 * Converts remembered robots and child-mode settings between JSON and the structs, tolerating
 * damaged input: wrong types become defaults, and list items without a valid id are left out.
 */
#include "robot/paired_moxel.h"

#include "robot/moxel_controller.h"
#include "utils/json_valor.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

PairedMoxel PairedMoxel::fromJson(const QJsonObject &json)
{
    PairedMoxel p{json.value(QStringLiteral("id")).toString(), json.value(QStringLiteral("nombre")).toString(), {}};
    const QJsonValue remoto = json.value(QStringLiteral("remoteId"));
    // A null, a number or a missing key leaves it unset, and `toJson` then omits the key, so unset
    // survives a round trip.
    if (remoto.isString())
        p.remoteId = remoto.toString();
    return p;
}

QJsonObject PairedMoxel::toJson() const
{
    QJsonObject o{{QStringLiteral("id"), id}, {QStringLiteral("nombre"), nombre}};
    if (remoteId)
        o.insert(QStringLiteral("remoteId"), *remoteId);
    return o;
}

QList<PairedMoxel> PairedMoxel::listaDesdeTexto(const QString &texto)
{
    QList<PairedMoxel> lista;
    // Text that is not a JSON array yields an empty array, hence an empty list.
    const QJsonDocument doc = QJsonDocument::fromJson(texto.toUtf8());
    for (const QJsonValue &v : doc.array()) {
        if (!v.isObject())
            continue;
        PairedMoxel p = fromJson(v.toObject());
        if (MoxelController::_idValido(p.id))
            lista.append(p);
    }
    // Counted over the accepted robots before any is changed. With remote ids x, x and y, x counts
    // 2 and is cleared from both; y counts 1 and stays.
    QHash<QString, int> usos;
    for (const PairedMoxel &p : std::as_const(lista)) {
        if (p.remoteId)
            ++usos[*p.remoteId];
    }
    for (PairedMoxel &p : lista) {
        if (p.remoteId && usos.value(*p.remoteId) > 1)
            p.remoteId.reset();
    }
    return lista;
}

QString PairedMoxel::listaATexto(const QList<PairedMoxel> &lista)
{
    QJsonArray a;
    for (const PairedMoxel &p : lista)
        a.append(p.toJson());
    return QString::fromUtf8(QJsonDocument(a).toJson(QJsonDocument::Compact));
}

ModoNino ModoNino::fromJson(const QJsonObject &json)
{
    const QJsonValue edad = json.value(QStringLiteral("edad"));
    const QJsonValue nombre = json.value(QStringLiteral("nombre"));
    // Only a JSON true switches it on; 1 or "true" count as off. A numeric name such as 5 becomes
    // "5".
    return {json.value(QStringLiteral("activo")) == QJsonValue(true),
            nombre.isString() ? nombre.toString()
                              : (nombre.isUndefined() || nombre.isNull() ? QString() : nombre.toVariant().toString()),
            json_valor::entero(edad).value_or(0)};
}
