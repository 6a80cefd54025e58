#pragma once

#include "music/musica_pendiente.h"
#include "music/musica_service.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class MoxelController;

// Lives with the window's root: starts the voice music request check, asking for the
// controller's robot id, and ends it when it goes away.
class MusicaGate : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MoxelController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(MusicaService *musica READ musica WRITE setMusica NOTIFY musicaChanged)

public:
    explicit MusicaGate(QObject *parent = nullptr);

    [[nodiscard]] MoxelController *controller() const { return _controller; }
    void setController(MoxelController *c);
    [[nodiscard]] MusicaService *musica() const { return _musica; }
    void setMusica(MusicaService *m);

    Q_INVOKABLE void iniciar();

Q_SIGNALS:
    void controllerChanged();
    void musicaChanged();

private:
    [[nodiscard]] QString idRobot() const;

    QPointer<MoxelController> _controller;
    QPointer<MusicaService> _musica;
    MusicaPendiente *_pendiente = nullptr;
    bool _iniciado = false;
};
