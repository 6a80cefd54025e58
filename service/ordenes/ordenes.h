#pragma once

#include "http/respuesta.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <map>

class EnlacePc;
class QTimer;

// Orders to a robot's PC that wait for its answer without holding up anything else:
// each one ends exactly once, through the callback it was given.
class Ordenes : public QObject
{
    Q_OBJECT

public:
    using Fin = std::function<void(const Respuesta &)>;

    Ordenes(EnlacePc &enlace, std::chrono::milliseconds espera, QObject *parent = nullptr);

    // To the robot's most recently linked PC, or to the newest one named `pc`. `fin`
    // gets the PC's answer object (200); 504 "sin_respuesta" when none came within the
    // wait or that PC went away first (a PC that comes back has forgotten the order);
    // 404 "sin_pc" at once when no PC matches.
    void enviar(const QString &robot, const QString &pc, const QString &accion, const QJsonObject &args, Fin fin);

    [[nodiscard]] std::size_t pendientes() const { return m_pendientes.size(); }

private:
    struct Pendiente
    {
        QString robot;
        quint64 enlace = 0;
        Fin fin;
        QTimer *plazo = nullptr;
    };

    void contestada(const QString &robot, quint64 enlace, const QJsonObject &respuesta);
    void perdida(const QString &robot, quint64 enlace);
    void terminar(const QString &id, const Respuesta &respuesta);

    EnlacePc &m_enlace;
    std::chrono::milliseconds m_espera;
    std::map<QString, Pendiente> m_pendientes;
};
