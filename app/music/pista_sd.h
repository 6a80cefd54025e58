#pragma once

#include <QJsonObject>
#include <QString>

// One song of the robot's card as this PC knows it: uploading, queued or converting on
// the service, waiting for the robot, on the card, or failed.
struct PistaSd
{
    QString id; // the service's job id; "local-…" while uploading; "sd-folder/file" found on the card
    QString carpeta;
    QString nombre;
    QString estado = QStringLiteral("listo");
    QString mensaje;

    [[nodiscard]] bool pendiente() const
    {
        return estado != QLatin1String("en_moxel") && estado != QLatin1String("error");
    }
    [[nodiscard]] bool local() const { return id.startsWith(QLatin1String("local-")); }
    // Folder and name, lower-cased, joined by "/": how the card tells songs apart.
    [[nodiscard]] QString clave() const { return claveDe(carpeta, nombre); }
    [[nodiscard]] static QString claveDe(const QString &carpeta, const QString &nombre)
    {
        // Lowered in place once joined: one allocation, not three.
        return QString(carpeta + u'/' + nombre).toLower();
    }

    [[nodiscard]] static PistaSd fromJson(const QJsonObject &o);
    [[nodiscard]] QJsonObject toJson() const;
    bool operator==(const PistaSd &) const = default;
};
