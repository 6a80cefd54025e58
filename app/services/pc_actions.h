#pragma once

#include "services/ejecutor_pc.h"

#include <QVariantMap>

#include <functional>

// The single entry point for the commands the robot sends to this PC: picks the
// handler by action name and answers with the sentence the robot says.
class PcActions final : public EjecutorPc
{
public:
    // Brings a screen of the app forward (closing the panel, focusing the window).
    std::function<QCoro::Task<>(QString pantalla, QVariantMap args)> onAbrirPantalla;

    QCoro::Task<PcResultado> ejecutar(QString accion, QJsonObject args) override;

private:
    QCoro::Task<PcResultado> abrirPantalla(QJsonObject args);
};
