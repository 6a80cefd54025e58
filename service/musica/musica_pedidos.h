#pragma once

#include "vinculo/acceso_robot.h"

#include <QJsonObject>

// Songs the user asked the robot to play on the PC ("ponme … en el computador"): each
// request waits until the PC picks it up, once.
class MusicaPedidos
{
public:
    static constexpr int kMaxCampo = 500;

    explicit MusicaPedidos(AccesoRobot &acceso);

    // {"hay": true, "url", "titulo" or "q"} for the oldest waiting request, which is then
    // gone; {"hay": false} when none waits.
    [[nodiscard]] Respuesta pendiente(const QString &device, const Cabeceras &cabeceras);
    // Admin: {"titulo" or "q", "url" (http or https)} leaves a request.
    [[nodiscard]] Respuesta pide(const QString &robot, const QJsonObject &args);

private:
    AccesoRobot &m_acceso;
};
