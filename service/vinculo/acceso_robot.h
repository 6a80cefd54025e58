#pragma once

#include "http/respuesta.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Almacen;
class Vinculacion;

// What every personal-data endpoint starts with: the robot named in the request, a
// live token for it, and the store's connection for the area's own tables.
class AccesoRobot
{
public:
    AccesoRobot(Almacen &almacen, const Vinculacion &vinculacion);

    // A usable device field, a stored robot and a live token for it, in that order;
    // none and `id` set to the canonical robot id when all three hold.
    [[nodiscard]] std::optional<Respuesta> admitir(const QString &device, const Cabeceras &cabeceras,
                                                   QString &id) const;
    [[nodiscard]] bool existe(const QString &robot) const;
    // Every robot the service knows, sorted.
    [[nodiscard]] QStringList robots() const;
    [[nodiscard]] QSqlDatabase base() const;
    [[nodiscard]] Almacen &almacen() const { return m_almacen; }

    // Seconds since the epoch; tests move it.
    std::function<qint64()> ahora;

private:
    Almacen &m_almacen;
    const Vinculacion &m_vinculacion;
};
