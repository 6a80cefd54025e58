/*
 * Follows the requests on one socket by peeking at their bytes, and enforces limits on header
 * size, declared body size and time. leer() passes each new chunk to seguir(), which gathers
 * headers up to the blank line, lets cabecerasListas() judge them, then counts off the body and
 * returns to headers for the next request. One timer bounds the headers and another the idle time.
 * Once the phase is Fuera, following ends for good.
 */
#include "lector_http.h"

#include <QTcpSocket>

namespace {

struct Pedido
{
    QByteArray ruta;
    std::optional<qint64> largo; // Content-Length; none when absent
    bool largoMalo = false;
    bool trozos = false; // Transfer-Encoding: the size is not declared
    bool webSocket = false;
};

// Accepts digits only, so "+5", "-1" and an empty value give none. Eighteen digits at most stay
// below the qint64 maximum (about 9.2e18), so the conversion cannot overflow.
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
    // value() gives an empty item where at() would need one to exist, so a broken request line
    // ends as an empty path.
    const QList<QByteArray> primera = lineas.value(0).trimmed().split(' ');
    const QByteArray destino = primera.value(1);
    const qsizetype pregunta = destino.indexOf('?');
    p.ruta = pregunta < 0 ? destino : destino.left(pregunta);
    for (qsizetype i = 1; i < lineas.size(); ++i) {
        const QByteArray &linea = lineas.at(i);
        const qsizetype dos = linea.indexOf(':');
        if (dos <= 0)
            continue;
        const QByteArray nombre = linea.left(dos).trimmed().toLower();
        const QByteArray valor = linea.mid(dos + 1).trimmed();
        if (nombre == "content-length") {
            const auto n = numero(valor);
            // Two different lengths would let two readers disagree on where the body ends.
            p.largoMalo = p.largoMalo || !n || (p.largo && *p.largo != *n);
            // An unreadable value leaves none here, but largoMalo never goes back to false: "5"
            // twice passes, while "5", "7", "7" stays bad.
            p.largo = n;
        } else if (nombre == "transfer-encoding") {
            p.trozos = true;
        } else if (nombre == "upgrade" && valor.toLower() == "websocket") {
            p.webSocket = true;
        }
    }
    return p;
}

} // namespace

// The socket is the parent and deletes this object with it. The limits are kept by reference, so
// they must outlive the connection.
LectorHttp::LectorHttp(QTcpSocket *socket, const LimitesHttp &limites)
    : QObject(socket)
    , m_socket(socket)
    , m_limites(limites)
{
    m_plazo.setSingleShot(true);
    m_inactiva.setSingleShot(true);
    // Aborted, not answered: a client this slow is not waiting for a reply.
    connect(&m_plazo, &QTimer::timeout, socket, &QTcpSocket::abort);
    connect(&m_inactiva, &QTimer::timeout, socket, &QTcpSocket::abort);
    connect(socket, &QTcpSocket::readyRead, this, &LectorHttp::leer);
    connect(socket, &QTcpSocket::bytesWritten, this, [this] {
        m_respuestaPendiente = false;
        if (m_fase != Fase::Fuera)
            m_inactiva.start(m_limites.inactiva);
    });
    // Both clocks start on connection, so a client that connects and sends nothing is cut as well.
    m_plazo.start(m_limites.plazoCabeceras);
    m_inactiva.start(m_limites.inactiva);
}

void LectorHttp::leer()
{
    if (m_fase == Fase::Fuera)
        return;
    // QtHttpServer reads everything at each readyRead, so what is left is what is new.
    seguir(m_socket->peek(m_socket->bytesAvailable()));
    if (m_fase != Fase::Fuera && !m_respuestaPendiente)
        m_inactiva.start(m_limites.inactiva);
}

void LectorHttp::seguir(QByteArray bytes)
{
    while (!bytes.isEmpty() && m_fase != Fase::Fuera) {
        if (m_fase == Fase::Cuerpo) {
            // With 10 bytes due and 4 arriving, 6 remain; if 9 come next, 6 finish the body and
            // the other 3 begin the following request.
            const qint64 parte = std::min<qint64>(m_restante, bytes.size());
            m_restante -= parte;
            bytes.remove(0, parte);
            if (m_restante == 0)
                completo();
            continue;
        }
        // For a later request on the same connection the clock starts at its first byte; for the
        // first one the constructor already started it.
        if (m_cabeceras.isEmpty() && !m_plazo.isActive())
            m_plazo.start(m_limites.plazoCabeceras);
        // The blank line may be split between chunks, with up to 3 of its 4 bytes already stored.
        // With 100 bytes held, the search starts at 97, not at 0.
        const qsizetype desde = std::max<qsizetype>(0, m_cabeceras.size() - 3);
        m_cabeceras += bytes;
        bytes.clear();
        const qsizetype fin = m_cabeceras.indexOf("\r\n\r\n", desde);
        if (fin < 0) {
            if (m_cabeceras.size() > m_limites.cabeceras)
                rechazar(431, "Request Header Fields Too Large", "cabeceras");
            return;
        }
        // The four closing bytes count too: under a limit of 65536, an end found at 65532 passes
        // and one at 65533 is refused.
        if (fin + 4 > m_limites.cabeceras)
            return rechazar(431, "Request Header Fields Too Large", "cabeceras");
        bytes = m_cabeceras.mid(fin + 4);
        const QByteArray bloque = m_cabeceras.left(fin);
        m_cabeceras.clear();
        m_plazo.stop();
        cabecerasListas(bloque);
    }
}

void LectorHttp::cabecerasListas(const QByteArray &bloque)
{
    const Pedido p = leerPedido(bloque);
    if (p.webSocket)
        return aparte();
    if (p.trozos)
        return rechazar(411, "Length Required", "largo");
    if (p.largoMalo)
        return rechazar(400, "Bad Request", "largo");
    const qint64 limite = m_limites.cuerpoPorRuta.value(p.ruta, m_limites.cuerpo);
    if (p.largo.value_or(0) > limite)
        return rechazar(413, "Payload Too Large", "demasiado_grande");
    m_restante = p.largo.value_or(0);
    m_fase = Fase::Cuerpo;
    // Without a body the request must be closed here, since seguir() stops looping when no bytes
    // are left.
    if (m_restante == 0)
        completo();
}

void LectorHttp::completo()
{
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
    // This drops only the socket's signals to this object. The timers are connected to the
    // socket's abort directly, which is why they are stopped above.
    disconnect(m_socket, nullptr, this, nullptr);
}

void LectorHttp::rechazar(int estado, const QByteArray &razon, const char *error)
{
    aparte();
    // Disconnected while the signal is being delivered, QtHttpServer never sees these
    // bytes, so it never starts keeping the body.
    disconnect(m_socket, &QTcpSocket::readyRead, nullptr, nullptr);
    // Inside a read transaction the bytes would stay buffered after being read; committing first
    // lets readAll() really discard them.
    if (m_socket->isTransactionStarted())
        m_socket->commitTransaction();
    m_socket->readAll();
    // Connected after the disconnections above, which would have removed it. It drains what the
    // client keeps sending, so the refused body does not pile up.
    connect(m_socket, &QTcpSocket::readyRead, this, [this] { m_socket->readAll(); });
    const QByteArray cuerpo = R"({"error":")" + QByteArray(error) + "\"}";
    m_socket->write("HTTP/1.1 " + QByteArray::number(estado) + ' ' + razon
                    + "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(cuerpo.size())
                    + "\r\nConnection: close\r\n\r\n" + cuerpo);
    // Closes only after the pending answer has been written, unlike abort().
    m_socket->disconnectFromHost();
    // A client that does not read its answer must not hold the connection open.
    QTimer::singleShot(m_limites.plazoCabeceras, m_socket, &QTcpSocket::abort);
}
