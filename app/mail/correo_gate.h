#pragma once

#include "mail/correo_popup.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class MoxelController;

// Lives with the window's root: starts the arrival pop-up once the link tokens are read,
// asking for the controller's robot id, and ends it when it goes away.
class CorreoGate : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MoxelController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(CorreoPopup *popup READ popup CONSTANT)

public:
    explicit CorreoGate(QObject *parent = nullptr);

    [[nodiscard]] MoxelController *controller() const { return _controller; }
    void setController(MoxelController *c);
    [[nodiscard]] CorreoPopup *popup() const { return _popup; }

    Q_INVOKABLE void iniciar();

Q_SIGNALS:
    void controllerChanged();

private:
    QPointer<MoxelController> _controller;
    CorreoPopup *_popup;
    bool _iniciado = false;
};
