/*
 * Decides whether a request may act on a robot, and gives callers the store's connection for their
 * own queries. admitir() returns the error to send back, or none once the robot is found and its
 * token accepted.
 */
#include "acceso_robot.h"

#include "almacen/almacen.h"
#include "vinculacion.h"

#include <QDateTime>
#include <QSqlQuery>

AccesoRobot::AccesoRobot(Almacen &almacen, const Vinculacion &vinculacion)
    : ahora([] { return QDateTime::currentSecsSinceEpoch(); })
    , m_almacen(almacen)
    , m_vinculacion(vinculacion)
{}

std::optional<Respuesta> AccesoRobot::admitir(const QString &device, const Cabeceras &cabeceras, QString &id) const
{
    if (device.trimmed().isEmpty())
        return fallo(400, "device");
    const auto encontrado = m_vinculacion.buscarRobot(device);
    if (!encontrado)
        return fallo(404, "no_existe");
    if (!m_vinculacion.autorizado(cabeceras, *encontrado))
        return fallo(401, "token");
    // Written only on success, so callers must not use `id` after an error.
    id = *encontrado;
    return std::nullopt;
}

bool AccesoRobot::existe(const QString &robot) const { return m_almacen.existeRobot(robot); }

QStringList AccesoRobot::robots() const
{
    QStringList r;
    QSqlQuery q(base());
    // A failed query gives an empty list, just like a store without robots.
    if (q.exec(QStringLiteral("SELECT id FROM robots ORDER BY id"))) {
        while (q.next())
            r << q.value(0).toString();
    }
    return r;
}

QSqlDatabase AccesoRobot::base() const { return QSqlDatabase::database(m_almacen.conexion()); }
