#pragma once

#include "robot/modelo_del_robot.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The screen shown while the PC reaches the robot through the service, with its
// "Reintentar" guard against repeated presses.
class ConnectingScreenModel : public ModeloDelRobot
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString nombre READ nombre NOTIFY nombreChanged)
    Q_PROPERTY(QString titulo READ titulo NOTIFY tituloChanged)
    Q_PROPERTY(QString subtitulo READ subtitulo NOTIFY subtituloChanged)
    Q_PROPERTY(bool animando READ animando NOTIFY animandoChanged)
    Q_PROPERTY(bool mostrarReintentar READ mostrarReintentar NOTIFY mostrarReintentarChanged)
    // The robot's colour, for its figure.
    Q_PROPERTY(QString color READ color NOTIFY colorChanged)

public:
    explicit ConnectingScreenModel(QObject *parent = nullptr);

    [[nodiscard]] QString nombre() const;
    [[nodiscard]] QString titulo() const;
    [[nodiscard]] QString subtitulo() const;
    [[nodiscard]] bool animando() const;
    [[nodiscard]] bool mostrarReintentar() const;
    [[nodiscard]] QString color() const { return status().color; }

    // First display: a link that is down is retried once by itself.
    Q_INVOKABLE void alMostrar();
    // Ignored within 2 whole seconds of the previous accepted press.
    Q_INVOKABLE void reintentar();

Q_SIGNALS:
    void nombreChanged();
    void tituloChanged();
    void subtituloChanged();
    void animandoChanged();
    void mostrarReintentarChanged();
    void colorChanged();

private:
    [[nodiscard]] moxel::ConnState conn() const;

    std::optional<QDateTime> _ultimoReintento;
};
