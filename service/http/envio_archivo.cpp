/*
 * Streams a file over a socket, paced by the socket's own progress. enviar() opens the file,
 * writes the headers and calls seguir() once; after that each bytesWritten signal calls it again,
 * until the file is read and the buffer is empty.
 */
#include "envio_archivo.h"

#include "lector_http.h"

#include <QTcpSocket>

// The socket is the parent, so it deletes this object when it goes.
EnvioArchivo::EnvioArchivo(QTcpSocket *socket, std::chrono::milliseconds inactiva) : QObject(socket), m_socket(socket)
{
    m_inactiva.setSingleShot(true);
    m_inactiva.setInterval(inactiva);
    connect(&m_inactiva, &QTimer::timeout, socket, &QTcpSocket::abort);
}

bool EnvioArchivo::enviar(QTcpSocket *socket, const QString &ruta, const QByteArray &tipo,
                          std::chrono::milliseconds inactiva)
{
    if (!socket)
        return false;
    auto *envio = new EnvioArchivo(socket, inactiva);
    envio->m_archivo.setFileName(ruta);
    if (!envio->m_archivo.open(QIODevice::ReadOnly)) {
        delete envio;
        return false;
    }
    if (auto *lector = socket->findChild<LectorHttp *>(QString(), Qt::FindDirectChildrenOnly))
        lector->soloRespuesta();
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + tipo + "\r\nContent-Length: "
                  + QByteArray::number(envio->m_archivo.size()) + "\r\nConnection: close\r\n\r\n");
    connect(socket, &QTcpSocket::bytesWritten, envio, &EnvioArchivo::seguir);
    envio->seguir();
    return true;
}

void EnvioArchivo::seguir()
{
    m_inactiva.start();
    // With just under 256 KiB waiting, one more 64 KiB piece still goes in, so the loop leaves
    // less than 320 KiB.
    while (!m_terminado && m_socket->bytesToWrite() < kEnVuelo) {
        const QByteArray pieza = m_archivo.read(kPieza);
        if (pieza.isEmpty()) {
            // The end, or a read error: either way the client sees the connection close,
            // short of the declared length when the file failed.
            m_terminado = true;
            m_archivo.close();
            break;
        }
        m_socket->write(pieza);
    }
    // Closing waits for an empty buffer; even for an empty file the headers still have to leave.
    if (m_terminado && m_socket->bytesToWrite() == 0)
        m_socket->disconnectFromHost();
}
