#pragma once

#include "robot/moxel_controller.h"
#include "utils/avisos.h"
#include "utils/reloj.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// Base of the view-models that describe the robot: they follow one controller and tell
// their screen to refresh whenever it changes.
class ModeloDelRobot : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(MoxelController *controller READ controller WRITE setController NOTIFY controllerChanged)

public:
    using QObject::QObject;
    void usarReloj(Reloj &reloj) { _reloj = &reloj; }

    [[nodiscard]] MoxelController *controller() const { return _controller; }
    void setController(MoxelController *c);

Q_SIGNALS:
    void controllerChanged();

protected:
    // Notifies the derived properties whose value changed (a new status, the clock moving).
    void revisar()
    {
        actualizarListas();
        _avisos.revisar();
    }
    // Brings the list models a view-model keeps up to date with the status.
    virtual void actualizarListas() {}

    // The controller's latest status, or the "not connected" record without one.
    [[nodiscard]] DeviceStatus status() const { return _controller ? _controller->status() : DeviceStatus{}; }
    [[nodiscard]] QDateTime ahora() const { return _reloj->ahora(); }

    QPointer<MoxelController> _controller;

private:
    Avisos _avisos{this};
    Reloj *_reloj = &Reloj::real();
};
