#include "servidor_tcp.h"

#include <QTimer>

void ServidorTcp::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    if (m_abiertas >= m_limites.conexiones) {
        // Told why, in the few bytes that fit any socket buffer, and dropped.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        socket->write("HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\n"
                      "Content-Length: 20\r\nConnection: close\r\n\r\n{\"error\":\"ocupado\"}");
        socket->disconnectFromHost();
        QTimer::singleShot(1000, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        return;
    }
    ++m_abiertas;
    // A WebSocket keeps its socket, so the count follows the socket, not the request.
    connect(socket, &QObject::destroyed, this, [this] { --m_abiertas; });
    // Both connected before QHttpServer sees the socket, so they run before its reader.
    new LectorHttp(socket, m_limites);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { m_leyendo = socket; });
    addPendingConnection(socket);
}
