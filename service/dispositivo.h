#pragma once

#include "respuesta.h"

#include <QString>

#include <optional>

class Almacen;
class Vinculacion;

// Endpoints about one robot that only a linked PC may use; each call carries the
// PC's bearer tokens.
class Dispositivo
{
public:
    Dispositivo(Almacen &almacen, const Vinculacion &vinculacion);

    [[nodiscard]] Respuesta leerConfig(const QString &device, const Cabeceras &cabeceras) const;

private:
    // A usable device field, a stored robot and a live token for it, in that order.
    [[nodiscard]] std::optional<Respuesta> admitir(const QString &device,
                                                   const Cabeceras &cabeceras,
                                                   QString &id) const;

    Almacen &m_almacen;
    const Vinculacion &m_vinculacion;
};
