#pragma once

#include "link/pc_resultado.h"

#include <QJsonObject>

#include <qcorotask.h>

// Runs one command that the robot sends to this PC.
class EjecutorPc
{
public:
    virtual ~EjecutorPc() = default;
    [[nodiscard]] virtual QCoro::Task<PcResultado> ejecutar(QString accion, QJsonObject args) = 0;
};
