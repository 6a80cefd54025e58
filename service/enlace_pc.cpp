/*
 * Holds one live WebSocket per robot and passes JSON objects both ways. adoptar checks an upgraded
 * socket and registers it; its text frames then reach recibir, which emits answers and stores
 * media reports, while enviar writes towards the PC. m_pcs and m_media share the robot's id as key
 * and are cleared together when a PC leaves or is replaced.
 */
#include "enlace_pc.h"

#include "vinculacion.h"

#include <QJsonDocument>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrlQuery>
#include <QWebSocket>

#include <algorithm>

namespace {

QString clave(const char *k) { return QString::fromLatin1(k); }

Cabeceras cabecerasDe(const QNetworkRequest &pedido)
{
    Cabeceras cabeceras;
    for (const QByteArray &nombre : pedido.rawHeaderList())
        cabeceras.append({nombre, pedido.rawHeader(nombre)});
    return cabeceras;
}

// Only the four members the PC defines, each of its own type, so an odd report
// cannot carry anything else into the admin's view.
QJsonObject mediaLimpia(const QJsonObject &o)
{
    // A missing member or one of another type becomes false or an empty text, and long texts are
    // cut.
    return QJsonObject{{clave("sonando"), o.value(clave("sonando")).toBool()},
                       {clave("reunion"), o.value(clave("reunion")).toBool()},
                       {clave("clase"), o.value(clave("clase")).toString().left(100)},
                       {clave("app"), o.value(clave("app")).toString().left(200)}};
}

} // namespace

EnlacePc::EnlacePc(const Vinculacion &vinculacion, QObject *parent) : QObject(parent), m_vinculacion(vinculacion) {}

EnlacePc::~EnlacePc()
{
    // Sockets emit disconnected() while dying; by then the maps are gone.
    const auto sockets = findChildren<QWebSocket *>();
    // The search by parent also finds sockets that retirar is still closing, which m_pcs no longer
    // holds.
    for (QWebSocket *s : sockets) {
        disconnect(s, nullptr, this, nullptr);
        delete s;
    }
}

void EnlacePc::adoptar(QWebSocket *socket)
{
    // Taking ownership before the checks means the destructor also covers a refused socket whose
    // queued deletion has not run yet.
    socket->setParent(this);
    const QString device = QUrlQuery(socket->requestUrl()).queryItemValue(clave("device"), QUrl::FullyDecoded);
    const auto robot = m_vinculacion.buscarRobot(device);
    // The state matters because a socket that has already closed may not emit disconnected()
    // again, and its entry would then stay in m_pcs.
    if (socket->state() != QAbstractSocket::ConnectedState || !robot
        || !m_vinculacion.autorizado(cabecerasDe(socket->request()), *robot)) {
        // Later, not now: QWebSocketServer is still reading this socket's handshake.
        QMetaObject::invokeMethod(
            socket,
            [socket] {
                socket->abort();
                socket->deleteLater();
            },
            Qt::QueuedConnection);
        return;
    }
    socket->setMaxAllowedIncomingFrameSize(kMaxMensaje);
    socket->setMaxAllowedIncomingMessageSize(kMaxMensaje);

    // The old PC is gone from both maps before pcPerdido is emitted, so a listener that calls
    // enviar at that moment gets false. Listeners see pcPerdido for the old PC before pcConectado
    // for the new one.
    if (QWebSocket *anterior = m_pcs.take(*robot)) {
        m_media.remove(*robot);
        retirar(anterior, clave("reemplazado"));
        emit pcPerdido(*robot);
    }
    m_pcs.insert(*robot, socket);

    const QString &id = *robot;
    connect(socket, &QWebSocket::textMessageReceived, this, [this, id](const QString &texto) { recibir(id, texto); });
    connect(socket, &QWebSocket::disconnected, this, [this, id, socket] {
        socket->deleteLater();
        // Only the socket registered now may clear the robot's entries; a late signal from another
        // one must not unlink its successor.
        if (m_pcs.value(id) != socket)
            return;
        m_pcs.remove(id);
        m_media.remove(id);
        emit pcPerdido(id);
    });
    emit pcConectado(id);
}

void EnlacePc::retirar(QWebSocket *socket, const QString &motivo)
{
    // This also cuts the handler that deleted the socket on disconnection, so the next line puts a
    // deletion back.
    disconnect(socket, nullptr, this, nullptr);
    connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    // A peer that never answers the closing handshake must not keep it alive.
    QTimer::singleShot(2000, socket, [socket] {
        // The socket is the timer's context too, so this does not run if it was deleted first.
        socket->abort();
        socket->deleteLater();
    });
    socket->close(QWebSocketProtocol::CloseCodeNormal, motivo);
}

QStringList EnlacePc::robots() const
{
    QStringList ids = m_pcs.keys();
    // QHash returns its keys in no fixed order.
    std::sort(ids.begin(), ids.end());
    return ids;
}

bool EnlacePc::enviar(const QString &robot, const QJsonObject &mensaje)
{
    QWebSocket *socket = m_pcs.value(robot);
    if (!socket)
        return false;
    // True means the text was handed to the socket, not that the PC received it.
    socket->sendTextMessage(QString::fromUtf8(QJsonDocument(mensaje).toJson(QJsonDocument::Compact)));
    return true;
}

QJsonObject EnlacePc::media(const QString &robot) const { return m_media.value(robot); }

void EnlacePc::recibir(const QString &robot, const QString &texto)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(texto.toUtf8(), &error);
    // A malformed frame is dropped and the link stays open.
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return;
    const QJsonObject o = doc.object();
    const QJsonValue tipo = o.value(clave("t"));
    // The absence of "t" marks an answer: {"id":"7"} is emitted as respuesta, while
    // {"t":"media","sonando":true} replaces the whole last report. Any other "t" is ignored.
    if (tipo.isUndefined()) {
        if (o.value(clave("id")).isString())
            emit respuesta(robot, o);
        return;
    }
    if (tipo.toString() == clave("media"))
        m_media.insert(robot, mediaLimpia(o));
}
