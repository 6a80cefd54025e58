/*
 * Swaps the watched controller, silencing the old one first, and announces the change even when
 * given null.
 */
#include "modelo_del_robot.h"

void ModeloDelRobot::setController(MoxelController *c)
{
    if (_controller == c)
        return;
    if (_controller)
        disconnect(_controller, nullptr, this, nullptr);
    _controller = c;
    if (c)
        connect(c, &MoxelController::cambiado, this, &ModeloDelRobot::cambiado);
    Q_EMIT cambiado();
}
