#pragma once

#include "receptor_cuerpo.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <optional>

class QTcpSocket;

// What one HTTP connection may cost the service. QtHttpServer 6.4 keeps every body
// whole in memory and never gives up on a slow client, so these are enforced ahead of it.
struct LimitesHttp
{
    qint64 cuerpo = 1024 * 1024; // bytes a request may declare
    QHash<QByteArray, qint64> cuerpoPorRuta; // paths with a limit of their own
    qsizetype cabeceras = 64 * 1024; // request line and headers together
    std::chrono::milliseconds plazoCabeceras{10'000}; // from the first byte of a request to its blank line
    std::chrono::milliseconds inactiva{30'000}; // neither side sent anything, no answer pending
    // A body must be in within this plus its declared length at `ritmoCuerpo`: a client
    // that trickles a byte now and then must not hold its connection for ever.
    std::chrono::milliseconds plazoCuerpo{10'000};
    qint64 ritmoCuerpo = 64 * 1024; // bytes per second
    int conexiones = 256;
    // POSTs to these paths never reach QtHttpServer: their bodies stream to a receiver
    // (uploads), which sets its own limits.
    QHash<QByteArray, FabricaReceptor> porPartes;
};

// Stands between one connection and QtHttpServer, request by request. It holds back a
// request's bytes until its headers are complete, then either hands them to QtHttpServer
// (after checking the declared size, 413 before any body is read) or, for the streamed
// paths, reads the whole request itself and writes the answer. The connection then goes
// on: later requests on it are handled the same way. It also cuts a connection that is
// slow to send its headers or its body or sits idle, and steps aside once it becomes a
// WebSocket.
class LectorHttp : public QObject
{
    Q_OBJECT

public:
    // Must be created before anything else connects to the socket's readyRead().
    LectorHttp(QTcpSocket *socket, const LimitesHttp &limites);
    ~LectorHttp() override;

    // Since when (ms on a monotonic clock) this connection has been sending headers that
    // are not complete yet, or a body slower than the minimum rate; none while it is idle,
    // waiting for its answer, on time, or a WebSocket.
    [[nodiscard]] std::optional<qint64> lentaDesde() const;
    // Ends the connection at once, to make room for a new one.
    void cortar();
    // The answer to the current request is written beside QtHttpServer and ends the
    // connection: nothing after this request reaches QtHttpServer, and the reader's own
    // timers stop (the writer keeps its own).
    void soloRespuesta();

private:
    enum class Fase {
        Cabeceras,
        Cuerpo, // QtHttpServer is reading this request's body
        Propio, // a streamed body going to m_receptor
        Descarte, // the body of a refused streamed request, read and dropped
        Fuera, // a WebSocket, or a request already refused
    };

    void leer();
    void continuar();
    [[nodiscard]] QByteArray procesar();
    bool cabecerasListas(const QByteArray &bloque, QByteArray &paraServidor);
    void empezarPropio(PedidoCrudo pedido, const FabricaReceptor &fabrica, bool sigueCien);
    void cuerpoPropio(qint64 n);
    void responder(const RespuestaCruda &r, bool cerrar);
    void devolver(const QByteArray &bytes);
    void completo();
    void rechazar(int estado, const char *error);
    void aparte();
    void cerrarEscritura();
    void empezarCuerpo(qint64 largo);

    QTcpSocket *m_socket;
    const LimitesHttp &m_limites;
    Fase m_fase = Fase::Cabeceras;
    QByteArray m_entrada; // bytes taken from the socket that nobody has read yet
    qint64 m_restante = 0;
    bool m_respuestaPendiente = false;
    bool m_propio = false; // this reader is re-announcing bytes to QtHttpServer
    bool m_continuacion = false;
    bool m_escrituraCerrada = false;
    std::unique_ptr<ReceptorCuerpo> m_receptor;
    std::optional<RespuestaCruda> m_trasDescarte;
    QTimer m_plazo;
    QTimer m_inactiva;
    QTimer m_plazoCuerpo;
    qint64 m_largoCuerpo = 0;
    QElapsedTimer m_desde; // the current request's first header byte, then its body's start
};
