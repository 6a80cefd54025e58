/*
 * Sends orders to PCs and matches each answer to the callback waiting for it. enviar stores an
 * entry under a fresh id and starts its timer; an answer, a lost link or the timeout then leads to
 * terminar, which removes the entry and calls back. Whichever comes first wins, since later ones
 * no longer find the id.
 */
#include "ordenes.h"

#include "robots/enlace_pc.h"

#include <QJsonArray>
#include <QTimer>
#include <QUuid>

namespace {

QString clave(const char *k) { return QString::fromLatin1(k); }

} // namespace

Ordenes::Ordenes(EnlacePc &enlace, std::chrono::milliseconds espera, QObject *parent)
    : QObject(parent)
    , m_enlace(enlace)
    , m_espera(espera)
{
    connect(&m_enlace, &EnlacePc::respuesta, this, &Ordenes::contestada);
    connect(&m_enlace, &EnlacePc::pcPerdido, this, &Ordenes::perdida);
}

void Ordenes::enviar(const QString &robot, const QString &pc, const QString &accion, const QJsonObject &args, Fin fin)
{
    // Unguessable, so another robot's PC cannot answer an order it never saw.
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QJsonObject orden{
        {clave("t"), clave("orden")}, {clave("id"), id}, {clave("accion"), accion}, {clave("args"), args}};
    const quint64 enlace = m_enlace.enviarA(robot, pc, orden);
    // Link 0 means nothing was sent, so `fin` runs before enviar returns and no entry or timer is
    // made.
    if (enlace == 0) {
        fin(fallo(404, "sin_pc", {{clave("pcs"), QJsonArray::fromStringList(m_enlace.pcs(robot))}}));
        return;
    }
    auto *plazo = new QTimer(this);
    plazo->setSingleShot(true);
    connect(plazo, &QTimer::timeout, this, [this, id] { terminar(id, fallo(504, "sin_respuesta")); });
    m_pendientes.emplace(id, Pendiente{robot, enlace, std::move(fin), plazo});
    plazo->start(m_espera);
}

void Ordenes::contestada(const QString &robot, quint64 enlace, const QJsonObject &respuesta)
{
    const QString id = respuesta.value(clave("id")).toString();
    const auto it = m_pendientes.find(id);
    // The id alone isn't enough: robot and link must be those the order went out on. A mismatch is
    // ignored and the order keeps waiting.
    if (it != m_pendientes.end() && it->second.robot == robot && it->second.enlace == enlace)
        terminar(id, {200, respuesta});
}

void Ordenes::perdida(const QString &robot, quint64 enlace)
{
    // Ids are gathered first because terminar erases from the map, and a callback may add to it,
    // which would upset the loop above.
    QStringList ids;
    for (const auto &[id, p] : m_pendientes) {
        if (p.robot == robot && p.enlace == enlace)
            ids << id;
    }
    for (const QString &id : ids)
        terminar(id, fallo(504, "sin_respuesta"));
}

void Ordenes::terminar(const QString &id, const Respuesta &respuesta)
{
    const auto it = m_pendientes.find(id);
    if (it == m_pendientes.end())
        return;
    // Out of the table before calling back, so the callback may start new orders.
    Pendiente p = std::move(it->second);
    m_pendientes.erase(it);
    p.plazo->stop();
    // Not a plain delete: on a timeout this runs inside that timer's own signal.
    p.plazo->deleteLater();
    p.fin(respuesta);
}
