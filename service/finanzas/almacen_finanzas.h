#pragma once

#include "finanzas_calculo.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <optional>

class Almacen;

// A robot's movements and finance settings, in the service's database. Ids are the
// table's row numbers as text, and every query names the robot, so one robot's id never
// reaches another robot's movement.
class AlmacenFinanzas
{
public:
    explicit AlmacenFinanzas(Almacen &almacen);

    // Movements with from ≤ ts < to, newest first.
    [[nodiscard]] QList<MovFin> movimientos(const QString &robot, qint64 desde, qint64 hasta) const;
    // The latest `n`, newest first; only expenses when `soloGastos`.
    [[nodiscard]] QList<MovFin> ultimos(const QString &robot, int n, bool soloGastos = false) const;
    // The new movement's id; none when the store failed.
    [[nodiscard]] std::optional<qint64> agregar(const QString &robot, const MovFin &m);
    // False when `m.id` is not one of `robot`'s movements (`error` stays empty) or on failure.
    bool editar(const QString &robot, const MovFin &m);
    // All of them or none.
    bool agregarVarios(const QString &robot, const QList<MovFin> &movs);
    bool borrar(const QString &robot, qint64 id);
    [[nodiscard]] bool vacio(const QString &robot) const;

    // The stored settings object (empty when none).
    [[nodiscard]] QJsonObject config(const QString &robot) const;
    bool guardarConfig(const QString &robot, const QJsonObject &config);

    [[nodiscard]] QString ultimoError() const { return m_error; }

private:
    Almacen &m_almacen;
    mutable QString m_error;
};

// The finance tables, created with the rest of the schema.
[[nodiscard]] bool crearEsquemaFinanzas(const QString &conexion, QString &error);
// Deletes the movements among `ids` ("fin-" and the movement's id, as the delete panel
// offers them); how many went, none on failure. Runs inside the caller's transaction.
[[nodiscard]] std::optional<int> borrarMovimientosElegidos(const QString &conexion, const QString &robot,
                                                           const QStringList &ids, QString &error);
// "fin-12" for movement 12.
[[nodiscard]] QString idParaBorrar(qint64 id);
