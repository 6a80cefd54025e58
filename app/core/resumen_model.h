#pragma once

#include "robot/modelo_del_robot.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// What the dashboard header says about the robot right now. Ages are read against the
// clock, so the texts are refreshed every half minute as well as on every new status.
class ResumenModel : public ModeloDelRobot
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString saludo READ saludo NOTIFY saludoChanged)
    Q_PROPERTY(QString nombre READ nombre NOTIFY nombreChanged)
    Q_PROPERTY(QString bateria READ bateria NOTIFY bateriaChanged)
    Q_PROPERTY(bool cargando READ cargando NOTIFY cargandoChanged)
    Q_PROPERTY(QString animo READ animo NOTIFY animoChanged)
    Q_PROPERTY(QString cara READ cara NOTIFY caraChanged)
    Q_PROPERTY(QString color READ color NOTIFY colorChanged)
    Q_PROPERTY(QString frescura READ frescura NOTIFY frescuraChanged)
    Q_PROPERTY(int nivelFrescura READ nivelFrescura NOTIFY nivelFrescuraChanged)
    Q_PROPERTY(QString ultimoReporte READ ultimoReporte NOTIFY ultimoReporteChanged)
    Q_PROPERTY(QVariantList necesidades READ necesidades NOTIFY necesidadesChanged)
    Q_PROPERTY(QVariantList fichas READ fichas NOTIFY fichasChanged)

public:
    explicit ResumenModel(QObject *parent = nullptr);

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
    void saludoChanged();
    void nombreChanged();
    void bateriaChanged();
    void cargandoChanged();
    void animoChanged();
    void caraChanged();
    void colorChanged();
    void frescuraChanged();
    void nivelFrescuraChanged();
    void ultimoReporteChanged();
    void necesidadesChanged();
    void fichasChanged();

private:
    QTimer _refresco;
};
