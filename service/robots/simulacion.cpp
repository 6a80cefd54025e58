/*
 * Runs the simulated robots and decides when their state goes out to the PCs. avanzar() moves the
 * shared clock and every robot created so far, compares each state with the last one sent, and
 * calls empujar() on a difference or when the interval is up. A robot is created by robot() the
 * first time it is needed and then stays in m_robots.
 */
#include "simulacion.h"

#include "almacen/almacen.h"
#include "enlace_pc.h"

namespace {

QString clave(const char *k) { return QString::fromLatin1(k); }

// What moves on its own every few seconds is not news: it travels with the next
// periodic push instead of causing one.
QJsonObject sinLoQueSiempreCambia(QJsonObject estado)
{
    estado.remove(clave("up"));
    estado.remove(clave("ram"));
    return estado;
}

} // namespace

Simulacion::Simulacion(const Almacen &almacen, EnlacePc &enlace, QDateTime inicio, int intervalo, QObject *parent)
    : QObject(parent)
    , m_almacen(almacen)
    , m_enlace(enlace)
    , m_ahora(std::move(inicio))
    , m_intervalo(intervalo)
{
    connect(&m_enlace, &EnlacePc::pcConectado, this, [this](const QString &id) {
        // robot() has created the entry by the time at() looks for it.
        if (robot(id))
            empujar(id, m_robots.at(id));
    });
}

Simulacion::~Simulacion() = default;

RobotSimulado *Simulacion::robot(const QString &id)
{
    if (const auto it = m_robots.find(id); it != m_robots.end())
        return it->second.robot.get();
    if (!m_almacen.existeRobot(id))
        return nullptr;
    // Owners can rename nothing yet, so the names are read once.
    RobotSimulado::Identidad identidad{id, m_almacen.nombreRobot(id), m_almacen.nombreDueno(id)};
    Seguido &s = m_robots[id];
    s.robot = std::make_unique<RobotSimulado>(std::move(identidad), m_ahora);
    return s.robot.get();
}

QJsonObject Simulacion::mensaje(const QString &id)
{
    RobotSimulado *r = robot(id);
    if (!r)
        return {};
    r->fijarModoNino(m_almacen.modoNino(id).activo);
    return QJsonObject{{clave("t"), clave("estado")},
                       {clave("estado"), r->estado(m_intervalo)},
                       {clave("updated_at"), r->ahora().toSecsSinceEpoch()}};
}

void Simulacion::empujar(const QString &id, Seguido &s)
{
    const QJsonObject m = mensaje(id);
    // With no PC linked the record is left alone, so `desde` keeps growing and an overdue push
    // stays due.
    if (!m_enlace.enviar(id, m))
        return;
    s.ultimo = sinLoQueSiempreCambia(m.value(clave("estado")).toObject());
    s.desde = 0;
}

void Simulacion::avanzar(qint64 segundos)
{
    if (segundos <= 0)
        return;
    m_ahora = m_ahora.addSecs(segundos);
    for (auto &[id, s] : m_robots) {
        s.robot->avanzar(segundos);
        s.desde += segundos;
        // Refreshed before the comparison, so kid mode switched in the store counts as a change.
        s.robot->fijarModoNino(m_almacen.modoNino(id).activo);
        // A robot that was never pushed has an empty `ultimo`, so it counts as changed.
        const bool cambio = sinLoQueSiempreCambia(s.robot->estado(m_intervalo)) != s.ultimo;
        if (cambio || s.desde >= m_intervalo)
            empujar(id, s);
    }
}
