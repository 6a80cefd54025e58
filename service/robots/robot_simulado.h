#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QString>

// One robot's body as the local service imagines it, so that a PC linked to it sees
// a battery that drains and charges, needs that drift, a mood that follows them, an
// uptime that grows and free memory that wanders like a real robot's heap.
// It lives on its own clock, moved only by avanzar(): the same start and the same
// steps always give the same state.
class RobotSimulado
{
public:
    struct Identidad
    {
        QString id;
        QString nombre;
        QString dueno;
    };

    // Fractions 0–1, reported as "e", "b", "s" and "x".
    struct Necesidades
    {
        double descanso = 0.8;
        double diversion = 0.6;
        double social = 0.5;
        double calma = 0.7;
    };

    // Indices the PC maps to its moods.
    enum Animo { Neutral = 0, Feliz = 1, Triste = 2, Dormilon = 5, Contento = 8 };

    // The battery is counted in 1/60 of a point so that draining 1 % a minute and
    // charging 2 % a minute are whole steps each second, free of rounding drift.
    static constexpr int kPasosPorPunto = 60;
    static constexpr int kEmpiezaCarga = 15;
    // Free heap in bytes stays in this band, as on the robot with its audio buffers.
    static constexpr int kRamMinima = 2800 * 1024;
    static constexpr int kRamMaxima = 4300 * 1024;

    RobotSimulado(Identidad identidad, QDateTime inicio);

    // Moves the robot's clock forward one second at a time.
    void avanzar(qint64 segundos);

    void fijarBateria(int porcentaje, bool cargando);
    void fijarNecesidades(const Necesidades &necesidades) { m_necesidades = necesidades; }
    // The kid mode the owner set through the service; the robot reports it back.
    void fijarModoNino(bool activo) { m_nino = activo; }

    [[nodiscard]] QDateTime ahora() const { return m_ahora; }
    // Rounded up, so a full minute of draining passes before the figure drops.
    [[nodiscard]] int bateria() const { return (m_bateria + kPasosPorPunto - 1) / kPasosPorPunto; }
    [[nodiscard]] bool cargando() const { return m_cargando; }
    // Between 23:00 and 07:00 by the clock's own time (local time in the service).
    [[nodiscard]] bool durmiendo() const;
    [[nodiscard]] Animo animo() const;
    [[nodiscard]] Necesidades necesidades() const { return m_necesidades; }
    // Seconds since the robot started; it was already on when the service began.
    [[nodiscard]] qint64 encendido() const { return m_vivo; }
    [[nodiscard]] int ramLibre() const { return m_ram; }

    // Every status key the PC reads; `proximo` is the push interval it is told about.
    [[nodiscard]] QJsonObject estado(int proximo) const;

private:
    void paso();
    void vagarRam();

    Identidad m_identidad;
    QDateTime m_ahora;
    qint64 m_vivo = 0;
    int m_bateria = 0;
    bool m_cargando = false;
    int m_wifi = -50;
    int m_ram = 0;
    quint32 m_azar = 1; // the robot's own sequence: same id, same wandering
    bool m_nino = false;
    Necesidades m_necesidades;
};
