#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QString>
#include <QStringList>

#include <optional>

class Almacen;

// What the integrations keep per robot, in tables of their own beside the service's:
// linked calendar accounts and their events, the pending authorisations, the removed
// store entries and the phone apps allowed to notify. Values are always bound.
class AlmacenIntegraciones
{
public:
    struct Estado
    {
        QString robot;
        QString prov;
        qint64 vence = 0;
    };

    explicit AlmacenIntegraciones(Almacen &almacen);

    // Creates the tables when missing; false (with `error`) when the file refuses.
    bool preparar(QString *error = nullptr);

    // Addresses linked to `robot`, for one provider or (empty) for every one, oldest first.
    [[nodiscard]] QStringList cuentas(const QString &robot, const QString &prov) const;
    // Links the address and (with `muestras`) gives it two sample events; linking it
    // again changes nothing.
    bool vincular(const QString &robot, const QString &prov, const QString &email, qint64 ahoraMs,
                  bool muestras = true);
    // Removes the address (every provider) and its events; none when the store failed,
    // else whether it was linked.
    [[nodiscard]] std::optional<bool> desvincular(const QString &robot, const QString &email);
    bool agregarEvento(const QString &robot, const QString &prov, const QString &email, const QString &titulo,
                       qint64 inicioMs, qint64 finMs);
    // Every event of the robot's linked accounts, for the agenda: "id", "title",
    // "startMs", "endMs", "allDay", "prov".
    [[nodiscard]] QJsonArray eventos(const QString &robot) const;

    // Authorisations in flight, kept by the digest of their state only.
    bool guardarEstado(const QByteArray &hash, const Estado &e);
    // Takes the state out: a state can be consumed once.
    [[nodiscard]] std::optional<Estado> tomarEstado(const QByteArray &hash);
    [[nodiscard]] std::optional<Estado> estado(const QByteArray &hash) const;
    void olvidarVencidos(qint64 ahora);

    [[nodiscard]] std::optional<QStringList> lista(const QString &tabla, const QString &robot) const;
    bool guardarLista(const QString &tabla, const QString &robot, const QStringList &lista);

    static inline const QString kQuitados = QStringLiteral("store_quitados");
    static inline const QString kApps = QStringLiteral("notif_apps");

private:
    Almacen &m_almacen;
    mutable QString m_error;
};
