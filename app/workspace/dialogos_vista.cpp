/*
 * Suspends a flow until its dialog is answered. Each request takes the next number, sends it out
 * with its signal and awaits `esperar`, while `responder` stores the answer under that number and
 * wakes the waiters. The map of answers joins the two sides, so the id must come back unchanged.
 */
#include "workspace/dialogos_vista.h"

#include <QCoroSignal>

DialogosVista::DialogosVista(QObject *parent) : QObject(parent) {}

QCoro::Task<DialogosVista::Respuesta> DialogosVista::esperar(int id)
{
    // The answer may come before the flow gets here (a test answering inside the
    // signal), so it is kept until taken.
    ++m_esperando;
    // The signal carries no id and wakes every waiting flow, so each looks again for its own.
    while (!m_respuestas.contains(id))
        co_await qCoro(this, &DialogosVista::respondido);
    --m_esperando;
    co_return m_respuestas.extract(id).mapped();
}

QCoro::Task<std::optional<QString>> DialogosVista::pedirTexto(QString etiqueta, QString inicial, QString titulo,
                                                              int lineas)
{
    const int id = ++m_ultimo;
    Q_EMIT textoPedido(id, etiqueta, inicial, titulo, lineas);
    const Respuesta r = co_await esperar(id);
    co_return r.aceptado ? std::optional<QString>(r.texto) : std::nullopt;
}

QCoro::Task<bool> DialogosVista::confirmar(QString titulo, QString texto, QString boton)
{
    const int id = ++m_ultimo;
    Q_EMIT confirmacionPedida(id, titulo, texto, boton);
    co_return (co_await esperar(id)).aceptado;
}

QCoro::Task<std::optional<QString>> DialogosVista::editar(QString nombre, QString texto)
{
    const int id = ++m_ultimo;
    Q_EMIT edicionPedida(id, nombre, texto);
    const Respuesta r = co_await esperar(id);
    co_return r.aceptado ? std::optional<QString>(r.texto) : std::nullopt;
}

void DialogosVista::aviso(const QString &texto, bool error, int ms) { Q_EMIT avisado(texto, error, ms); }

void DialogosVista::responder(int id, bool aceptado, const QString &texto)
{
    // With 2 as the last id issued, 0 and 3 are dropped; a second answer cannot replace one not
    // yet taken.
    if (id <= 0 || id > m_ultimo || m_respuestas.contains(id))
        return;
    // Stored before the signal, because a resumed flow looks in the map.
    m_respuestas[id] = {aceptado, texto};
    Q_EMIT respondido();
}
