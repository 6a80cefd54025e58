#pragma once

#include "robot_simulado.h"

#include <QDateTime>
#include <QObject>

#include <map>
#include <memory>

class Almacen;
class EnlacePc;

// The simulated robots behind the PC links, and the pushes of their state: at once
// when a PC connects, whenever what a robot reports changes, and at least every
// `intervalo` seconds. Time moves only through avanzar(), so tests drive it directly
// and the binary from a timer.
class Simulacion : public QObject
{
    Q_OBJECT

public:
    Simulacion(const Almacen &almacen, EnlacePc &enlace, QDateTime inicio, int intervalo, QObject *parent = nullptr);
    ~Simulacion() override;

    void avanzar(qint64 segundos);

    // Created on first use, starting at the simulation's current time; nullptr for a
    // robot the store does not know.
    [[nodiscard]] RobotSimulado *robot(const QString &id);

    // {"t":"estado","estado":{...},"updated_at":seconds since the epoch}
    [[nodiscard]] QJsonObject mensaje(const QString &id);

    [[nodiscard]] int intervalo() const { return m_intervalo; }

private:
    struct Seguido
    {
        std::unique_ptr<RobotSimulado> robot;
        QJsonObject ultimo; // last state pushed, without the ever-moving uptime and heap
        qint64 desde = 0; // seconds since that push
    };

    void empujar(const QString &id, Seguido &s);

    const Almacen &m_almacen;
    EnlacePc &m_enlace;
    QDateTime m_ahora;
    int m_intervalo;
    std::map<QString, Seguido> m_robots;
};
