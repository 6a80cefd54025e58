#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

// A robot seen on this PC, remembered so the robots of one home can be grouped.
struct PairedMoxel
{
    QString id;
    QString nombre;
    std::optional<QString> remoteId;

    [[nodiscard]] static PairedMoxel fromJson(const QJsonObject &json);
    [[nodiscard]] QJsonObject toJson() const;

    // The stored list: object items with a valid id; a remoteId claimed by two robots is
    // dropped from both, since it can only belong to one of them.
    [[nodiscard]] static QList<PairedMoxel> listaDesdeTexto(const QString &texto);
    [[nodiscard]] static QString listaATexto(const QList<PairedMoxel> &lista);

    friend bool operator==(const PairedMoxel &, const PairedMoxel &) = default;
};

// Kid-mode settings for one robot.
struct ModoNino
{
    bool activo = false;
    QString nombre;
    int edad = 0;

    [[nodiscard]] static ModoNino fromJson(const QJsonObject &json);
    friend bool operator==(const ModoNino &, const ModoNino &) = default;
};
