#pragma once

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

// A listening socket that remembers which connection QHttpServer is reading from.
// QtHttpServer 6.4 gives a route only a responder holding a bare socket pointer,
// and deletes the socket when its client hangs up; an answer given later must first
// check, through this guard, that the client is still there.
class ServidorTcp : public QTcpServer
{
public:
    // `leyendo` is shared by every listening socket of one HTTP server. It is valid
    // while a route handler runs: copy it there, do not read it later.
    ServidorTcp(QPointer<QTcpSocket> &leyendo, QObject *parent) : QTcpServer(parent), m_leyendo(leyendo) {}

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        // Connected before QHttpServer sees the socket, so this runs before its reader.
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { m_leyendo = socket; });
        addPendingConnection(socket);
    }

private:
    QPointer<QTcpSocket> &m_leyendo;
};
