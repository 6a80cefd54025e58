#pragma once

#include <QList>
#include <QString>

#include <optional>

class Almacen;

// The robot's reminders and calendar events, in the service's database beside
// everything else it keeps per robot. Values are always bound, never spliced.
class AlmacenAgenda
{
public:
    struct Recordatorio
    {
        QString id;
        QString tipo;
        QString titulo;
        qint64 atS = 0;
        QString recurrencia;
        QString dias;
        QString leads;
        QString cat;
        QString horas;
        bool diaCompleto = false;
        bool enabled = true;
    };

    struct Evento
    {
        QString id;
        QString title;
        qint64 startMs = 0;
        std::optional<qint64> endMs;
        bool allDay = false;
        QString prov; // "google", "ms" or "moxel"
    };

    // The recommendations last built for a robot, with the fingerprint of the data they
    // came from and the span in which they hold.
    struct Recos
    {
        QByteArray huella;
        qint64 desdeS = 0;
        qint64 venceS = 0;
        QByteArray lista; // JSON array as served
    };

    explicit AlmacenAgenda(Almacen &almacen);

    [[nodiscard]] bool listo() const { return m_listo; }

    [[nodiscard]] std::optional<QList<Recordatorio>> recordatorios(const QString &robot) const;
    // The new reminder's id; none when the store failed. Ids are unique per robot.
    [[nodiscard]] std::optional<QString> crear(const QString &robot, Recordatorio r);
    // Whether the robot has a reminder with that id; none on a store failure.
    [[nodiscard]] std::optional<bool> existe(const QString &robot, const QString &id) const;
    // How many rows it touched (0: no such id); none on a store failure.
    [[nodiscard]] std::optional<int> borrar(const QString &robot, const QString &id);
    [[nodiscard]] std::optional<int> activar(const QString &robot, const QString &id, bool enabled);

    [[nodiscard]] std::optional<QList<Evento>> eventos(const QString &robot) const;
    [[nodiscard]] std::optional<QString> crearEvento(const QString &robot, Evento e);

    // None when nothing is stored or the store failed; either way the caller rebuilds.
    [[nodiscard]] std::optional<Recos> recos(const QString &robot) const;
    bool guardarRecos(const QString &robot, const Recos &r);

private:
    Almacen &m_almacen;
    bool m_listo = false;
};
