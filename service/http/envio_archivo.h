#pragma once

#include <QByteArray>
#include <QFile>
#include <QObject>
#include <QTimer>

#include <chrono>

class QTcpSocket;

// Sends one file from disk as the answer to the request being read on a connection, a
// piece at a time: the next piece is read only when the client has taken most of the
// last, so a client that does not read holds a few pieces of the service's memory, not
// the file. QtHttpServer 6.4 would read the whole file before sending a byte. The answer
// ends the connection; one that the client stops taking for the idle limit is cut.
class EnvioArchivo : public QObject
{
public:
    static constexpr qint64 kPieza = 64 * 1024;
    static constexpr qint64 kEnVuelo = 4 * kPieza; // written but not yet taken by the client

    // False when the file cannot be opened; nothing was written then.
    static bool enviar(QTcpSocket *socket, const QString &ruta, const QByteArray &tipo,
                       std::chrono::milliseconds inactiva);

private:
    EnvioArchivo(QTcpSocket *socket, std::chrono::milliseconds inactiva);
    void seguir();

    QTcpSocket *m_socket;
    QFile m_archivo;
    QTimer m_inactiva;
    bool m_terminado = false;
};
