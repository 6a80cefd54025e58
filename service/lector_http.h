#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QTimer>

#include <chrono>

class QTcpSocket;

// What one HTTP connection may cost the service. QtHttpServer 6.4 keeps every body
// whole in memory and never gives up on a slow client, so these are enforced ahead of it.
struct LimitesHttp
{
    qint64 cuerpo = 1024 * 1024; // bytes a request may declare
    QHash<QByteArray, qint64> cuerpoPorRuta; // paths with a limit of their own (uploads)
    qsizetype cabeceras = 64 * 1024; // request line and headers together
    std::chrono::milliseconds plazoCabeceras{10'000}; // from the first byte of a request to its blank line
    std::chrono::milliseconds inactiva{30'000}; // neither side sent anything, no answer pending
    int conexiones = 256;
};

// Follows one connection's requests as their bytes arrive, before QtHttpServer reads
// them (it peeks, it does not consume): it answers a declared body over the limit
// with 413 before any of it is read, and cuts a connection that is slow to send its
// headers or sits idle. It steps aside once the connection becomes a WebSocket.
class LectorHttp : public QObject
{
public:
    // Must be created before anything else connects to the socket's readyRead().
    LectorHttp(QTcpSocket *socket, const LimitesHttp &limites);

private:
    enum class Fase {
        Cabeceras,
        Cuerpo,
        Fuera, // a WebSocket, or a request already refused
    };

    void leer();
    void seguir(QByteArray bytes);
    void cabecerasListas(const QByteArray &bloque);
    void completo();
    void rechazar(int estado, const QByteArray &razon, const char *error);
    void aparte();

    QTcpSocket *m_socket;
    const LimitesHttp &m_limites;
    Fase m_fase = Fase::Cabeceras;
    QByteArray m_cabeceras;
    qint64 m_restante = 0;
    bool m_respuestaPendiente = false;
    QTimer m_plazo;
    QTimer m_inactiva;
};
