/*
 * Gives a linked PC the city and country stored for its robot. leerConfig goes through admitir
 * first, which returns either the error to send or the robot's id for the lookup.
 */
#include "dispositivo.h"

#include "almacen.h"
#include "vinculacion.h"

Dispositivo::Dispositivo(Almacen &almacen, const Vinculacion &vinculacion)
    : m_almacen(almacen), m_vinculacion(vinculacion)
{
}

// nullopt means the call may go on. `id` is written only then, so a caller must return any
// response before using it.
std::optional<Respuesta> Dispositivo::admitir(const QString &device, const Cabeceras &cabeceras,
                                              QString &id) const
{
    if (device.trimmed().isEmpty())
        return fallo(400, "device");
    const auto encontrado = m_vinculacion.buscarRobot(device);
    if (!encontrado)
        return fallo(404, "no_existe");
    if (!m_vinculacion.autorizado(cabeceras, *encontrado))
        return fallo(401, "token");
    id = *encontrado;
    return std::nullopt;
}

Respuesta Dispositivo::leerConfig(const QString &device, const Cabeceras &cabeceras) const
{
    QString id;
    if (auto r = admitir(device, cabeceras, id))
        return *r;
    const Almacen::Config c = m_almacen.config(id);
    return {200, QJsonObject{{QStringLiteral("ok"), true},
                             {QStringLiteral("city"), c.city},
                             {QStringLiteral("country"), c.country}}};
}
