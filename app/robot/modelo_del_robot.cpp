#include "robot/modelo_del_robot.h"

#include "utils/seguir.h"

void ModeloDelRobot::setController(MoxelController *c)
{
    if (!seguir(_controller, c, this, &MoxelController::cambiado, &ModeloDelRobot::cambiado))
        return;
    Q_EMIT cambiado();
}
