#pragma once

#include "lector_http.h"

#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

class QWebSocket;

// A listening socket that puts a LectorHttp in front of each connection, refuses
// connections beyond the limit (after making room by cutting the connection that has been
// slow the longest, if any), and remembers which connection QHttpServer is reading from. QtHttpServer 6.4 gives a route
// only a responder holding a bare socket pointer, and deletes the socket when its client hangs up; an answer given
// later must first check, through this guard, that the client is still there.
class ServidorTcp : public QTcpServer
{
public:
    // `leyendo` is shared by every listening socket of one HTTP server. It is valid
    // while a route handler runs: copy it there, do not read it later.
    ServidorTcp(QPointer<QTcpSocket> &leyendo, const LimitesHttp &limites, QObject *parent)
        : QTcpServer(parent)
        , m_leyendo(leyendo)
        , m_limites(limites)
    {}

    [[nodiscard]] int abiertas() const;
    // QtHttpServer 6.4 makes a QWebSocket of an upgraded connection, but neither it nor the
    // QWebSocket ever deletes the connection's socket, which would keep its slot for ever
    // (a handshake that fails is deleted by Qt itself). The socket becomes the QWebSocket's
    // child, so that it goes, and frees its slot, when whoever holds the QWebSocket lets it
    // go. False when it is not one of ours, or has already lost its peer.
    bool ceder(QWebSocket *webSocket);
    // Bytes written to the connections that their clients have not taken yet.
    [[nodiscard]] qint64 porEnviar() const;

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    bool hacerLugar();

    QPointer<QTcpSocket> &m_leyendo;
    const LimitesHttp &m_limites;
    QList<QPointer<LectorHttp>> m_lectores;
};
