#pragma once

#include "vinculo/acceso_robot.h"

#include <QJsonObject>

// The user's ideas ("anota que…"), per robot, newest first.
class Ideas
{
public:
    static constexpr int kMaxTexto = 2000;

    explicit Ideas(AccesoRobot &acceso);

    [[nodiscard]] Respuesta listar(const QString &device, const Cabeceras &cabeceras) const;
    // {"device", "texto"}: a typed idea; {"ok": true, "id"} with the id as text.
    [[nodiscard]] Respuesta crear(const QJsonObject &cuerpo, const Cabeceras &cabeceras);
    // {"device", "id"}: the id as text or number.
    [[nodiscard]] Respuesta borrar(const QJsonObject &cuerpo, const Cabeceras &cabeceras);

    // Stores one idea as the robot would, `antes` seconds ago.
    bool anotar(const QString &robot, const QString &texto, const QString &tema, const QString &fuente, qint64 antes);

private:
    AccesoRobot &m_acceso;
};
