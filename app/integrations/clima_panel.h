#pragma once

#include "robot/moxel_controller.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Saves the weather city: always here, then on the service, whose spelling wins. The
// message to show, or none when the service took it as sent or in its own form.
[[nodiscard]] QCoro::Task<std::optional<QString>> guardarCiudadEnServidor(QPointer<MoxelController> controller,
                                                                          QString ciudad);

// The weather panel of the store's sheet.
class ClimaPanel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MoxelController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(bool guardando READ guardando NOTIFY guardandoChanged)

public:
    using QObject::QObject;

    [[nodiscard]] MoxelController *controller() const { return _controller; }
    void setController(MoxelController *c);
    [[nodiscard]] bool guardando() const { return _guardando; }
    // The city the field starts with.
    [[nodiscard]] Q_INVOKABLE QString ciudadActual() const;

    // "Guardar ciudad".
    Q_INVOKABLE void guardar(const QString &ciudad);

Q_SIGNALS:
    void controllerChanged();
    void guardandoChanged();
    // Nothing was saved: the field stays, with this message for 4 s.
    void aviso(const QString &texto);
    // Saved: the sheet closes and shows this message.
    void terminado(const QString &texto);

private:
    QCoro::Task<> guardarEnServidor(QString ciudad);
    void setGuardando(bool guardando);

    QPointer<MoxelController> _controller;
    bool _guardando = false;
};
