#include "servidor_tcp.h"

#include <QTimer>

void ServidorTcp::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    if (m_abiertas >= m_limites.conexiones && !hacerLugar()) {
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
    m_lectores.append(new LectorHttp(socket, m_limites));
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { m_leyendo = socket; });
    addPendingConnection(socket);
}

bool ServidorTcp::hacerLugar()
{
    m_lectores.removeAll(nullptr);
    LectorHttp *lenta = nullptr;
    qint64 desde = 0;
    for (const QPointer<LectorHttp> &l : std::as_const(m_lectores)) {
        const auto d = l->lentaDesde();
        if (d && (!lenta || *d < desde)) {
            lenta = l;
            desde = *d;
        }
    }
    if (!lenta)
        return false;
    // Its socket goes a moment later; the new one is taken now.
    lenta->cortar();
    return true;
}

qint64 ServidorTcp::porEnviar() const
{
    qint64 n = 0;
    for (const QPointer<LectorHttp> &l : m_lectores) {
        if (l)
            n += static_cast<QTcpSocket *>(l->parent())->bytesToWrite();
    }
    return n;
}
