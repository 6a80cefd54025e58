#pragma once

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>

// One idea the user told the robot ("anota que…") or typed on this PC.
struct Nota
{
    QString id; // the service's id as text, sent back on delete
    QString texto;
    QString tema; // shown as a tag when not empty
    QString fuente = QStringLiteral("voz");
    qint64 createdS = 0; // seconds since the Unix epoch

    [[nodiscard]] bool porVoz() const { return fuente == QLatin1String("voz"); }
    [[nodiscard]] static Nota fromJson(const QJsonObject &o);
    bool operator==(const Nota &) const = default;
};

// The ideas of one day, under that day's heading.
struct GrupoNotas
{
    QString dia;
    QList<Nota> notas;
};

namespace notas {

// "Hoy", "Ayer", else "3 de marzo" (never weekday or year).
[[nodiscard]] QString _dia(const QDate &fecha, const QDate &hoy);
// The ideas in the service's order, a new group whenever the day heading changes.
[[nodiscard]] QList<GrupoNotas> _porDia(const QList<Nota> &lista, const QDate &hoy);
// The creation time as "HH:mm" in local time.
[[nodiscard]] QString hora(const Nota &nota);
// Ideas from the "notas" member of an answer; a missing list is an empty one.
[[nodiscard]] QList<Nota> leerLista(const QJsonObject &respuesta);

} // namespace notas
