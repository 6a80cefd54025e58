#pragma once

#include "robot/modelo_del_robot.h"
#include "ui/filas_model.h"
#include "ui/tinte.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

// What the dashboard header says about the robot right now. Ages are read against the
// clock, so the texts are refreshed every half minute while the dashboard is on screen,
// at once when it comes back, and on every new status.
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
    Q_PROPERTY(Tinte::Valor tinteFrescura READ tinteFrescura NOTIFY tinteFrescuraChanged)
    Q_PROPERTY(Tinte::Valor tinteReporte READ tinteReporte NOTIFY tinteReporteChanged)
    Q_PROPERTY(QString ultimoReporte READ ultimoReporte NOTIFY ultimoReporteChanged)
    Q_PROPERTY(FilasModel *necesidades READ necesidades CONSTANT)
    Q_PROPERTY(FilasModel *fichas READ fichas CONSTANT)
    // Its window shown (neither hidden in the tray nor minimised): the half-minute refresh
    // only runs then, so a hidden window is not woken for texts nobody sees.
    Q_PROPERTY(bool enPantalla READ enPantalla WRITE setEnPantalla NOTIFY enPantallaChanged)

public:
    enum RolNecesidad {
        NecesidadEtiqueta = Qt::UserRole + 1,
        NecesidadIcono,
        NecesidadPorcentaje,
        NecesidadFraccion,
        NecesidadColor
    };
    Q_ENUM(RolNecesidad)
    enum RolFicha { FichaEtiqueta = Qt::UserRole + 1, FichaValor };
    Q_ENUM(RolFicha)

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
    // The tag's colour: gold synchronised, orange not reporting, grey no connection.
    [[nodiscard]] Tinte::Valor tinteFrescura() const;
    // The last-report line turns orange while the robot does not report.
    [[nodiscard]] Tinte::Valor tinteReporte() const;
    [[nodiscard]] QString ultimoReporte() const;
    // Rest, fun, social and calm: {etiqueta, icono, porcentaje, fraccion, color}.
    [[nodiscard]] FilasModel *necesidades() { return &_necesidades; }
    // The state tiles: {etiqueta, valor}.
    [[nodiscard]] FilasModel *fichas() { return &_fichas; }
    [[nodiscard]] bool enPantalla() const { return _refresco.isActive(); }
    void setEnPantalla(bool en);

Q_SIGNALS:
    void saludoChanged();
    void nombreChanged();
    void bateriaChanged();
    void cargandoChanged();
    void animoChanged();
    void caraChanged();
    void colorChanged();
    void frescuraChanged();
    void tinteFrescuraChanged();
    void tinteReporteChanged();
    void ultimoReporteChanged();
    void enPantallaChanged();

protected:
    void actualizarListas() override;

private:
    QTimer _refresco;
    FilasModel _necesidades{{"etiqueta", "icono", "porcentaje", "fraccion", "color"}, this};
    FilasModel _fichas{{"etiqueta", "valor"}, this};
};
