#pragma once

#include "services/moxel_controller.h"
#include "utils/reloj.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// What the dashboard header says about the robot right now. Ages are read against the
// clock, so the texts are refreshed every half minute as well as on every new status.
class ResumenModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MoxelController *controller READ controller WRITE setController NOTIFY cambiado)
    Q_PROPERTY(QString saludo READ saludo NOTIFY cambiado)
    Q_PROPERTY(QString nombre READ nombre NOTIFY cambiado)
    Q_PROPERTY(QString bateria READ bateria NOTIFY cambiado)
    Q_PROPERTY(bool cargando READ cargando NOTIFY cambiado)
    Q_PROPERTY(QString animo READ animo NOTIFY cambiado)
    Q_PROPERTY(QString cara READ cara NOTIFY cambiado)
    Q_PROPERTY(QString color READ color NOTIFY cambiado)
    Q_PROPERTY(QString frescura READ frescura NOTIFY cambiado)
    Q_PROPERTY(int nivelFrescura READ nivelFrescura NOTIFY cambiado)
    Q_PROPERTY(QString ultimoReporte READ ultimoReporte NOTIFY cambiado)
    Q_PROPERTY(QVariantList necesidades READ necesidades NOTIFY cambiado)
    Q_PROPERTY(QVariantList fichas READ fichas NOTIFY cambiado)

public:
    explicit ResumenModel(QObject *parent = nullptr);
    void usarReloj(Reloj &reloj) { _reloj = &reloj; }

    [[nodiscard]] MoxelController *controller() const { return _controller; }
    void setController(MoxelController *c);

    [[nodiscard]] QString saludo() const;
    [[nodiscard]] QString nombre() const;
    [[nodiscard]] QString bateria() const;
    [[nodiscard]] bool cargando() const;
    [[nodiscard]] QString animo() const;
    // The mood the figure shows: asleep wins; a reported "sleepy" while awake is neutral.
    [[nodiscard]] QString cara() const;
    [[nodiscard]] QString color() const;
    [[nodiscard]] QString frescura() const;
    // 0 synchronised, 1 not reporting, 2 no connection: the tag's colour.
    [[nodiscard]] int nivelFrescura() const;
    [[nodiscard]] QString ultimoReporte() const;
    // Each: {etiqueta, icono, porcentaje, fraccion, color}.
    [[nodiscard]] QVariantList necesidades() const;
    // Each: {etiqueta, valor}.
    [[nodiscard]] QVariantList fichas() const;

Q_SIGNALS:
    void cambiado();

private:
    [[nodiscard]] DeviceStatus status() const;

    QPointer<MoxelController> _controller;
    Reloj *_reloj = &Reloj::real();
    QTimer _refresco;
};
