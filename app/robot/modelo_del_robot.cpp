#include "robot/modelo_del_robot.h"

void ModeloDelRobot::setController(MoxelController *c)
{
    if (_controller == c)
        return;
    // What the screen showed before: only what the new controller changes is notified.
    _avisos.revisar();
    if (_controller)
        disconnect(_controller, nullptr, this, nullptr);
    _controller = c;
    if (c) {
        connect(c, &MoxelController::statusChanged, this, &ModeloDelRobot::revisar);
        connect(c, &MoxelController::robotIdChanged, this, &ModeloDelRobot::revisar);
    }
    Q_EMIT controllerChanged();
    revisar();
}
