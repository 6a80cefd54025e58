/*
 * Checks the phone-app catalogue, writes it to the data folder and supplies a built-in
 * demonstration one. publicar() writes nothing unless revisar() accepts the bytes. In both, an
 * empty string means success and other text is the reason, in Spanish.
 */
#include "catalogo_notificaciones.h"

#include "integraciones.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace catalogo_notificaciones {

QString archivo(const QString &carpetaDatos)
{
    return QDir(carpetaDatos).filePath(QStringLiteral("catalogo-notificaciones.json"));
}

// Stops at the first fault. Fields it does not look at pass through, and "version" may be absent.
QString revisar(const QByteArray &json)
{
    if (json.size() > Integraciones::kMaxCatalogo)
        return QStringLiteral("el catálogo pasa de 2 MiB");
    QJsonParseError e{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &e);
    if (e.error != QJsonParseError::NoError || !doc.isObject())
        return QStringLiteral("no es un objeto JSON");
    const QJsonValue version = doc.object().value(QStringLiteral("version"));
    if (!version.isUndefined() && !version.isDouble())
        return QStringLiteral("\"version\" no es un número");
    // A category with no apps is accepted as long as another has one. A missing "categories" reads
    // as an empty array and ends in the same refusal as a catalogue without apps.
    bool conApp = false;
    const QJsonArray categorias = doc.object().value(QStringLiteral("categories")).toArray();
    for (const QJsonValue c : categorias) {
        const QJsonObject cat = c.toObject();
        if (!c.isObject() || !cat.value(QStringLiteral("id")).isString()
            || !cat.value(QStringLiteral("name")).isString())
            return QStringLiteral("una categoría sin \"id\" o \"name\"");
        const QJsonArray apps = cat.value(QStringLiteral("apps")).toArray();
        for (const QJsonValue a : apps) {
            const QString id = a.toObject().value(QStringLiteral("id")).toString();
            if (!a.isObject() || id.trimmed().isEmpty() || id.size() > Integraciones::kMaxIdApp)
                return QStringLiteral("una app sin \"id\" válido");
            conApp = true;
        }
    }
    if (!conApp)
        return QStringLiteral("ninguna categoría tiene apps");
    return {};
}

QString publicar(const QString &carpetaDatos, const QByteArray &json)
{
    if (const QString motivo = revisar(json); !motivo.isEmpty())
        return motivo;
    if (!QDir().mkpath(carpetaDatos))
        return QStringLiteral("no pude crear %1").arg(carpetaDatos);
    // QSaveFile writes to a temporary file and commit() renames it over the old one, so a failure
    // in any of the three steps leaves the published catalogue as it was.
    QSaveFile destino(archivo(carpetaDatos));
    if (!destino.open(QIODevice::WriteOnly) || destino.write(json) != json.size() || !destino.commit())
        return QStringLiteral("no pude escribir %1: %2").arg(destino.fileName(), destino.errorString());
    return {};
}

// Read from the resources built into the program. If it cannot be opened the result is empty,
// which revisar() refuses as not being a JSON object.
QByteArray demo()
{
    QFile f(QStringLiteral(":/moxel_service/catalogo_demo.json"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace catalogo_notificaciones
