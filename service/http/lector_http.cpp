#include "lector_http.h"

#include <QTcpSocket>

#include <limits>

#ifdef Q_OS_WIN
#include <winsock2.h>
#else
#include <sys/socket.h>
#endif

namespace {

struct Pedido
{
    QByteArray metodo;
    QByteArray ruta;
    QByteArray consulta;
    Cabeceras cabeceras;
    std::optional<qint64> largo; // Content-Length; none when absent
    bool largoMalo = false;
    bool trozos = false; // Transfer-Encoding: the size is not declared
    bool webSocket = false;
    bool cien = false; // Expect: 100-continue
};

std::optional<qint64> numero(const QByteArray &texto)
{
    if (texto.isEmpty() || texto.size() > 18)
        return std::nullopt;
    for (char c : texto) {
        if (c < '0' || c > '9')
            return std::nullopt;
    }
    return texto.toLongLong();
}

Pedido leerPedido(const QByteArray &bloque)
{
    Pedido p;
    const QList<QByteArray> lineas = bloque.split('\n');
    const QList<QByteArray> primera = lineas.value(0).trimmed().split(' ');
    p.metodo = primera.value(0);
    const QByteArray destino = primera.value(1);
    const qsizetype pregunta = destino.indexOf('?');
    p.ruta = pregunta < 0 ? destino : destino.left(pregunta);
    p.consulta = pregunta < 0 ? QByteArray() : destino.mid(pregunta + 1);
    for (qsizetype i = 1; i < lineas.size(); ++i) {
        const QByteArray &linea = lineas.at(i);
        const qsizetype dos = linea.indexOf(':');
        if (dos <= 0)
            continue;
        const QByteArray nombre = linea.left(dos).trimmed().toLower();
        const QByteArray valor = linea.mid(dos + 1).trimmed();
        p.cabeceras.append({linea.left(dos).trimmed(), valor});
        if (nombre == "content-length") {
            const auto n = numero(valor);
            // Two different lengths would let two readers disagree on where the body ends.
            p.largoMalo = p.largoMalo || !n || (p.largo && *p.largo != *n);
            p.largo = n;
        } else if (nombre == "transfer-encoding") {
            p.trozos = true;
        } else if (nombre == "upgrade" && valor.toLower() == "websocket") {
            p.webSocket = true;
        } else if (nombre == "expect" && valor.toLower() == "100-continue") {
            p.cien = true;
        }
    }
    return p;
}

QByteArray razon(int estado)
{
    switch (estado) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 411: return "Length Required";
    case 413: return "Payload Too Large";
    case 415: return "Unsupported Media Type";
    case 431: return "Request Header Fields Too Large";
    default: return estado >= 500 ? "Internal Server Error" : "Error";
    }
}

} // namespace

LectorHttp::LectorHttp(QTcpSocket *socket, const LimitesHttp &limites)
    : QObject(socket)
    , m_socket(socket)
    , m_limites(limites)
{
    m_plazo.setSingleShot(true);
    m_inactiva.setSingleShot(true);
    m_plazoCuerpo.setSingleShot(true);
    // Aborted, not answered: a client this slow is not waiting for a reply.
    connect(&m_plazo, &QTimer::timeout, socket, &QTcpSocket::abort);
    connect(&m_inactiva, &QTimer::timeout, socket, &QTcpSocket::abort);
    connect(&m_plazoCuerpo, &QTimer::timeout, socket, &QTcpSocket::abort);
    connect(socket, &QTcpSocket::readyRead, this, &LectorHttp::leer);
    connect(socket, &QTcpSocket::bytesWritten, this, [this] {
        m_respuestaPendiente = false;
        if (m_fase != Fase::Fuera)
            m_inactiva.start(m_limites.inactiva);
    });
    // A client gone mid-upload leaves nothing behind, without waiting for the socket to go.
    connect(socket, &QTcpSocket::disconnected, this, [this] { m_receptor.reset(); });
    m_plazo.start(m_limites.plazoCabeceras);
    m_inactiva.start(m_limites.inactiva);
}

LectorHttp::~LectorHttp() = default;

void LectorHttp::leer()
{
    if (m_fase == Fase::Fuera || m_propio)
        return;
    // Inside QtHttpServer's read transaction only what it has not read counts.
    const qint64 hay = m_socket->bytesAvailable();
    if (m_fase == Fase::Cuerpo && m_entrada.isEmpty() && hay <= m_restante) {
        // All of it belongs to the body QtHttpServer is reading: it stays where it is.
        m_restante -= hay;
        if (m_restante == 0)
            completo();
    } else {
        // QtHttpServer has parsed what its transaction holds; keeping it buys nothing.
        if (m_socket->isTransactionStarted())
            m_socket->commitTransaction();
        m_entrada += m_socket->readAll();
        devolver(procesar());
    }
    if (m_fase != Fase::Fuera && !m_respuestaPendiente)
        m_inactiva.start(m_limites.inactiva);
}

void LectorHttp::continuar()
{
    m_continuacion = false;
    if (m_fase == Fase::Fuera)
        return;
    const QByteArray paraServidor = procesar();
    if (paraServidor.isEmpty())
        return;
    devolver(paraServidor);
    // Nothing new came from the network, so QtHttpServer must be told there is more.
    m_propio = true;
    Q_EMIT m_socket->readyRead();
    m_propio = false;
}

QByteArray LectorHttp::procesar()
{
    QByteArray paraServidor;
    while (!m_entrada.isEmpty() && m_fase != Fase::Fuera) {
        if (m_fase == Fase::Cabeceras) {
            if (!m_plazo.isActive())
                m_plazo.start(m_limites.plazoCabeceras);
            if (!m_desde.isValid())
                m_desde.start();
            const qsizetype fin = m_entrada.indexOf("\r\n\r\n");
            if (fin < 0 ? m_entrada.size() > m_limites.cabeceras : fin + 4 > m_limites.cabeceras) {
                rechazar(431, "cabeceras");
                break;
            }
            if (fin < 0)
                break;
            const QByteArray bloque = m_entrada.left(fin + 4);
            m_entrada.remove(0, fin + 4);
            m_plazo.stop();
            m_desde.invalidate();
            if (!cabecerasListas(bloque, paraServidor))
                break;
            continue;
        }
        const qint64 n = std::min<qint64>(m_restante, m_entrada.size());
        if (m_fase == Fase::Cuerpo)
            paraServidor += m_entrada.left(n);
        else if (m_fase == Fase::Propio)
            cuerpoPropio(n);
        if (m_fase == Fase::Fuera)
            break;
        m_entrada.remove(0, n);
        m_restante -= n;
        if (m_restante > 0)
            continue;
        if (m_fase == Fase::Propio) {
            const RespuestaCruda r = m_receptor->terminar();
            m_receptor.reset();
            responder(r, false);
        } else if (m_fase == Fase::Descarte) {
            responder(*std::exchange(m_trasDescarte, std::nullopt), false);
        } else {
            completo();
            // QtHttpServer 6.4 loses a request that shares its read with the next one: it
            // gets the next one after answering this.
            if (!m_entrada.isEmpty() && !m_continuacion) {
                m_continuacion = true;
                QMetaObject::invokeMethod(this, &LectorHttp::continuar, Qt::QueuedConnection);
            }
            break;
        }
    }
    return paraServidor;
}

bool LectorHttp::cabecerasListas(const QByteArray &bloque, QByteArray &paraServidor)
{
    const Pedido p = leerPedido(bloque);
    if (p.webSocket) {
        paraServidor += bloque + std::exchange(m_entrada, {});
        aparte();
        return false;
    }
    if (p.metodo == "POST") {
        if (const auto f = m_limites.porPartes.constFind(p.ruta); f != m_limites.porPartes.cend()) {
            PedidoCrudo crudo{p.metodo,
                              p.ruta,
                              QUrlQuery(QString::fromUtf8(p.consulta)),
                              p.cabeceras,
                              p.largoMalo ? std::nullopt : p.largo,
                              p.trozos};
            empezarPropio(std::move(crudo), *f, p.cien);
            return m_fase != Fase::Fuera;
        }
    }
    if (p.trozos) {
        rechazar(411, "largo");
        return false;
    }
    if (p.largoMalo) {
        rechazar(400, "largo");
        return false;
    }
    const qint64 limite = m_limites.cuerpoPorRuta.value(p.ruta, m_limites.cuerpo);
    if (p.largo.value_or(0) > limite) {
        rechazar(413, "demasiado_grande");
        return false;
    }
    paraServidor += bloque;
    m_restante = p.largo.value_or(0);
    m_fase = Fase::Cuerpo;
    if (m_restante > 0) {
        empezarCuerpo(m_restante);
        return true;
    }
    completo();
    if (!m_entrada.isEmpty() && !m_continuacion) {
        m_continuacion = true;
        QMetaObject::invokeMethod(this, &LectorHttp::continuar, Qt::QueuedConnection);
    }
    return false;
}

void LectorHttp::empezarPropio(PedidoCrudo pedido, const FabricaReceptor &fabrica, bool sigueCien)
{
    m_receptor = fabrica();
    const std::optional<qint64> largo = pedido.trozos ? std::nullopt : pedido.largo;
    auto rechazo = m_receptor->empezar(pedido);
    if (!rechazo && !largo)
        rechazo = m_receptor->fallido();
    if (rechazo) {
        m_receptor.reset();
        // A small body is read and dropped so that the connection goes on; a big one, or
        // one the client holds back until asked, is not worth waiting for.
        if (!sigueCien && largo && *largo <= m_limites.cuerpo) {
            m_trasDescarte = std::move(rechazo);
            m_restante = *largo;
            m_fase = Fase::Descarte;
            if (m_restante == 0)
                responder(*std::exchange(m_trasDescarte, std::nullopt), false);
            else
                empezarCuerpo(m_restante);
            return;
        }
        return responder(*rechazo, true);
    }
    if (sigueCien)
        m_socket->write("HTTP/1.1 100 Continue\r\n\r\n");
    m_restante = *largo;
    m_fase = Fase::Propio;
    if (m_restante == 0) {
        const RespuestaCruda r = m_receptor->terminar();
        m_receptor.reset();
        responder(r, false);
    } else {
        empezarCuerpo(m_restante);
    }
}

void LectorHttp::cuerpoPropio(qint64 n)
{
    if (m_receptor->escribir(m_entrada.constData(), n))
        return;
    RespuestaCruda r = m_receptor->fallido();
    m_receptor.reset();
    // As for a refusal from the headers: a small rest is read and dropped so that the
    // connection goes on, a big one is not worth waiting for.
    if (m_restante - n <= m_limites.cuerpo) {
        m_trasDescarte = std::move(r);
        m_fase = Fase::Descarte;
        return;
    }
    responder(r, true);
}

void LectorHttp::empezarCuerpo(qint64 largo)
{
    m_largoCuerpo = largo;
    m_desde.start();
    const qint64 ms = m_limites.plazoCuerpo.count() + largo * 1000 / std::max<qint64>(1, m_limites.ritmoCuerpo);
    m_plazoCuerpo.start(std::chrono::milliseconds(std::min<qint64>(ms, std::numeric_limits<int>::max())));
}

std::optional<qint64> LectorHttp::lentaDesde() const
{
    if (!m_desde.isValid() || m_respuestaPendiente)
        return std::nullopt;
    const qint64 ms = m_desde.elapsed();
    if (m_fase == Fase::Cabeceras) {
        if (m_entrada.isEmpty())
            return std::nullopt;
    } else if (m_fase == Fase::Fuera) {
        return std::nullopt;
    } else if ((m_largoCuerpo - m_restante) * 1000 >= m_limites.ritmoCuerpo * ms) {
        return std::nullopt;
    }
    return m_desde.msecsSinceReference();
}

void LectorHttp::cortar()
{
    aparte();
    m_receptor.reset();
    m_socket->abort();
}

void LectorHttp::soloRespuesta()
{
    aparte();
    // Whatever the client sends after this request is dropped: an answer QtHttpServer
    // gave to it would land in the middle of this one.
    disconnect(m_socket, &QTcpSocket::readyRead, nullptr, nullptr);
    connect(m_socket, &QTcpSocket::readyRead, this, [this] {
        if (m_socket->isTransactionStarted())
            m_socket->commitTransaction();
        m_socket->readAll();
    });
}

void LectorHttp::responder(const RespuestaCruda &r, bool cerrar)
{
    m_plazoCuerpo.stop();
    m_desde.invalidate();
    QByteArray cabeza = "HTTP/1.1 " + QByteArray::number(r.estado) + ' ' + razon(r.estado)
        + "\r\nContent-Type: " + r.tipo + "\r\nContent-Length: " + QByteArray::number(r.cuerpo.size()) + "\r\n";
    if (cerrar) {
        aparte();
        disconnect(m_socket, &QTcpSocket::readyRead, nullptr, nullptr);
        cabeza += "Connection: close\r\n";
    }
    m_socket->write(cabeza + "\r\n" + r.cuerpo);
    if (!cerrar) {
        m_fase = Fase::Cabeceras;
        m_respuestaPendiente = true;
        return;
    }
    m_entrada.clear();
    // Only our side closes: a full close would answer the body the client is still
    // sending with a reset, which can erase this answer before the client reads it. What
    // still arrives is dropped until the client hangs up.
    connect(m_socket, &QTcpSocket::readyRead, this, [this] { m_socket->readAll(); });
    connect(m_socket, &QTcpSocket::bytesWritten, this, [this] { cerrarEscritura(); });
    cerrarEscritura();
    // A client that does not read its answer must not hold the connection open.
    QTimer::singleShot(m_limites.plazoCabeceras, m_socket, &QTcpSocket::abort);
}

void LectorHttp::cerrarEscritura()
{
    if (m_escrituraCerrada || m_socket->bytesToWrite() > 0 || m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    m_escrituraCerrada = true;
#ifdef Q_OS_WIN
    ::shutdown(SOCKET(m_socket->socketDescriptor()), SD_SEND);
#else
    ::shutdown(int(m_socket->socketDescriptor()), SHUT_WR);
#endif
}

void LectorHttp::devolver(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    // Put back in front of anything unread, for QtHttpServer's reader that runs next.
    if (m_socket->isTransactionStarted())
        m_socket->commitTransaction();
    for (qsizetype i = bytes.size() - 1; i >= 0; --i)
        m_socket->ungetChar(bytes.at(i));
}

void LectorHttp::completo()
{
    m_plazoCuerpo.stop();
    m_desde.invalidate();
    m_fase = Fase::Cabeceras;
    // Answering may take long (an order waits for its PC); that is not the client idling.
    m_respuestaPendiente = true;
    m_inactiva.stop();
}

void LectorHttp::aparte()
{
    m_fase = Fase::Fuera;
    m_plazo.stop();
    m_inactiva.stop();
    m_plazoCuerpo.stop();
    disconnect(m_socket, nullptr, this, nullptr);
}

void LectorHttp::rechazar(int estado, const char *error)
{
    // Nothing of this request reached QtHttpServer, so it never starts keeping the body.
    const QByteArray cuerpo = R"({"error":")" + QByteArray(error) + "\"}";
    responder({estado, cuerpo, QByteArrayLiteral("application/json")}, true);
}
