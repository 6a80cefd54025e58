#include "servidor_tcp.h"

#include <QTimer>
#include <QWebSocket>

#include <algorithm>

void ServidorTcp::incomingConnection(qintptr descriptor)
{
    auto *socket = new QTcpSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    if (abiertas() >= m_limites.conexiones && !hacerLugar()) {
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
    // The reader lives as long as its socket, so the count follows the socket, not the
    // request (a WebSocket keeps its socket). Not a destroyed() connection: QtHttpServer
    // drops every connection of a socket it hands to its WebSocket server.
    m_lectores.removeAll(nullptr);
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

int ServidorTcp::abiertas() const
{
    return int(std::count_if(m_lectores.cbegin(), m_lectores.cend(),
                             [](const QPointer<LectorHttp> &l) { return !l.isNull(); }));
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

bool ServidorTcp::ceder(QWebSocket *webSocket)
{
    // Both ends name one TCP connection; a socket that has lost its peer names none.
    if (webSocket->peerPort() == 0)
        return false;
    const auto sockets = findChildren<QTcpSocket *>(Qt::FindDirectChildrenOnly);
    for (QTcpSocket *s : sockets) {
        if (s->peerPort() == webSocket->peerPort() && s->peerAddress() == webSocket->peerAddress()
            && s->localPort() == webSocket->localPort() && s->localAddress() == webSocket->localAddress()) {
            s->setParent(webSocket);
            return true;
        }
    }
    return false;
}
