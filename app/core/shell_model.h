#pragma once

#include "robot/modelo_del_robot.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The desktop shell's state: the selected section, requests from outside (a remote
// command, a dashboard card), and what the sidebar says about the robot.
class ShellModel : public ModeloDelRobot
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int seleccion READ seleccion WRITE setSeleccion NOTIFY seleccionChanged)
    Q_PROPERTY(QStringList secciones READ secciones CONSTANT)
    Q_PROPERTY(int conPunto READ conPunto CONSTANT)
    Q_PROPERTY(QString nombre READ nombre NOTIFY nombreChanged)
    Q_PROPERTY(QString enlace READ enlace NOTIFY enlaceChanged)
    Q_PROPERTY(int nivelEnlace READ nivelEnlace NOTIFY nivelEnlaceChanged)
    Q_PROPERTY(QString caraFigura READ caraFigura NOTIFY caraFiguraChanged)
    Q_PROPERTY(QString color READ color NOTIFY colorChanged)
    Q_PROPERTY(QVariantList chips READ chips NOTIFY chipsChanged)
    Q_PROPERTY(QString firmware READ firmware NOTIFY firmwareChanged)
    Q_PROPERTY(QString versionNueva READ versionNueva NOTIFY versionNuevaChanged)
    Q_PROPERTY(QString estadoFirmware READ estadoFirmware NOTIFY estadoFirmwareChanged)

public:
    explicit ShellModel(QObject *parent = nullptr);

    [[nodiscard]] int seleccion() const { return _seleccion; }
    void setSeleccion(int i);
    [[nodiscard]] static QStringList secciones();
    [[nodiscard]] static int conPunto() { return 5; }
    // The section whose label equals `nombre` ignoring case, or -1.
    [[nodiscard]] Q_INVOKABLE static int indiceDe(const QString &nombre);
    // A request from outside: "eventos" means the planner; unknown names are ignored.
    void _pedidoDeAfuera(const QString &pantalla);

    // Height of the sidebar's robot figure for a sidebar this tall (0: no figure).
    [[nodiscard]] Q_INVOKABLE static int alturaFigura(int alturaBarra);

    [[nodiscard]] QString nombre() const;
    [[nodiscard]] QString enlace() const;
    // 0 online (gold), 1 stale (orange), 2 no connection (grey).
    [[nodiscard]] int nivelEnlace() const;
    [[nodiscard]] QString caraFigura() const;
    [[nodiscard]] QString color() const;
    // Each chip: {etiqueta, icono, encendido, tachado, tono: "oro"|"verde"|"rojo"|"gris"}.
    [[nodiscard]] QVariantList chips() const;
    [[nodiscard]] QString firmware() const;
    [[nodiscard]] QString versionNueva() const;
    [[nodiscard]] QString estadoFirmware() const;

Q_SIGNALS:
    void nombreChanged();
    void enlaceChanged();
    void nivelEnlaceChanged();
    void caraFiguraChanged();
    void colorChanged();
    void chipsChanged();
    void firmwareChanged();
    void versionNuevaChanged();
    void estadoFirmwareChanged();
    void seleccionChanged();

private:
    int _seleccion = 0;
};
