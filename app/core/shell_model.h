#pragma once

#include "robot/modelo_del_robot.h"
#include "ui/filas_model.h"
#include "ui/tinte.h"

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
    // The sidebar's entries: {nombre, icono, punto}.
    Q_PROPERTY(FilasModel *entradas READ entradas CONSTANT)
    Q_PROPERTY(QString nombre READ nombre NOTIFY nombreChanged)
    Q_PROPERTY(QString enlace READ enlace NOTIFY enlaceChanged)
    Q_PROPERTY(Tinte::Valor tinteEnlace READ tinteEnlace NOTIFY tinteEnlaceChanged)
    Q_PROPERTY(QString caraFigura READ caraFigura NOTIFY caraFiguraChanged)
    Q_PROPERTY(QString color READ color NOTIFY colorChanged)
    Q_PROPERTY(FilasModel *chips READ chips CONSTANT)
    Q_PROPERTY(QString firmware READ firmware NOTIFY firmwareChanged)
    Q_PROPERTY(QString versionNueva READ versionNueva NOTIFY versionNuevaChanged)
    Q_PROPERTY(QString estadoFirmware READ estadoFirmware NOTIFY estadoFirmwareChanged)

public:
    enum RolEntrada { EntradaNombre = Qt::UserRole + 1, EntradaIcono, EntradaPunto };
    Q_ENUM(RolEntrada)
    enum RolChip { ChipEtiqueta = Qt::UserRole + 1, ChipIcono, ChipEncendido, ChipTachado, ChipTono };
    Q_ENUM(RolChip)

    explicit ShellModel(QObject *parent = nullptr);

    [[nodiscard]] int seleccion() const { return _seleccion; }
    void setSeleccion(int i);
    [[nodiscard]] static QStringList secciones();
    // The section marked with a dot.
    [[nodiscard]] static int conPunto() { return 5; }
    [[nodiscard]] FilasModel *entradas() { return &_entradas; }
    // The section whose label equals `nombre` ignoring case, or -1.
    [[nodiscard]] Q_INVOKABLE static int indiceDe(const QString &nombre);
    // The section a request from outside names ("eventos" means the planner), or -1.
    [[nodiscard]] static int seccionDe(const QString &pantalla);
    // A request from outside; unknown names are ignored.
    void _pedidoDeAfuera(const QString &pantalla);

    // Height of the sidebar's robot figure for a sidebar this tall (0: no figure).
    [[nodiscard]] Q_INVOKABLE static int alturaFigura(int alturaBarra);

    [[nodiscard]] QString nombre() const;
    [[nodiscard]] QString enlace() const;
    // Online gold, stale orange, no connection grey.
    [[nodiscard]] Tinte::Valor tinteEnlace() const;
    [[nodiscard]] QString caraFigura() const;
    [[nodiscard]] QString color() const;
    // Wi-Fi, Bluetooth, place and battery: {etiqueta, icono, encendido, tachado, tono (Tinte)}.
    [[nodiscard]] FilasModel *chips() { return &_chips; }
    [[nodiscard]] QString firmware() const;
    [[nodiscard]] QString versionNueva() const;
    [[nodiscard]] QString estadoFirmware() const;

Q_SIGNALS:
    void nombreChanged();
    void enlaceChanged();
    void tinteEnlaceChanged();
    void caraFiguraChanged();
    void colorChanged();
    void firmwareChanged();
    void versionNuevaChanged();
    void estadoFirmwareChanged();
    void seleccionChanged();

protected:
    void actualizarListas() override;

private:
    // 0 online, 1 stale, 2 no connection.
    [[nodiscard]] int nivelEnlace() const;
    [[nodiscard]] QList<QVariantList> filasDeChips() const;

    int _seleccion = 0;
    FilasModel _entradas{{"nombre", "icono", "punto"}, this};
    FilasModel _chips{{"etiqueta", "icono", "encendido", "tachado", "tono"}, this};
};
