#pragma once

#include "lector_http.h"

#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

// A listening socket that puts a LectorHttp in front of each connection, refuses
// connections beyond the limit, and remembers which connection QHttpServer is reading
// from. QtHttpServer 6.4 gives a route only a responder holding a bare socket pointer,
// and deletes the socket when its client hangs up; an answer given later must first
// check, through this guard, that the client is still there.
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

    [[nodiscard]] int abiertas() const { return m_abiertas; }

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    QPointer<QTcpSocket> &m_leyendo;
    const LimitesHttp &m_limites;
    int m_abiertas = 0;
};
