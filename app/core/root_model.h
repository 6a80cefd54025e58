#pragma once

#include "agent/panel_controller.h"
#include "robot/moxel_controller.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class Vinculo;

// Decides what the main window shows: the panel a remote command opened, the set-up
// screen, the link screen for the chosen robot, or the connection to it.
class RootModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MoxelController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(PanelController *panel READ panel WRITE setPanel NOTIFY panelChanged)
    Q_PROPERTY(Pantalla pantalla READ pantalla NOTIFY pantallaChanged)

public:
    enum class Pantalla { Configuracion, Vinculo, Conectando, Escritorio, Panel };
    Q_ENUM(Pantalla)

    explicit RootModel(QObject *parent = nullptr);
    void usarVinculo(Vinculo *vinculo);

    [[nodiscard]] MoxelController *controller() const { return _controller; }
    void setController(MoxelController *c);
    [[nodiscard]] PanelController *panel() const { return _panel; }
    void setPanel(PanelController *p);
    [[nodiscard]] Pantalla pantalla() const;

    Q_INVOKABLE void cancelarVinculo();
    Q_INVOKABLE void saltarVinculo();

Q_SIGNALS:
    void controllerChanged();
    void panelChanged();
    // Only real changes: a busy flag flipping does not rebuild screens.
    void pantallaChanged();

private:
    Vinculo &vinculo() const;
    void reevaluar();

    QPointer<MoxelController> _controller;
    QPointer<PanelController> _panel;
    QPointer<Vinculo> _vinculo;
    Pantalla _ultima = Pantalla::Configuracion;
};
