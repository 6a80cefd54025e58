/*
 * Keeps the live PC sockets of each robot in m_pcs and moves JSON text frames both ways. adoptar()
 * checks a socket, files it under a fresh number and connects its signals, whose handlers find the
 * link again by robot id and number. Incoming frames reach recibir(), which stores a media report
 * or emits an answer. A link leaves through soltar(), which updates the map and announces the
 * loss, while retirar() closes a socket that is being replaced or pushed out.
 */
#include "enlace_pc.h"

#include "vinculo/vinculacion.h"

#include <QCryptographicHash>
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
    // A missing or wrongly typed member reads as false or as empty text, so
    // {"t":"media","sonando":"si"} gives sonando false and app "". The text lengths are capped
    // because the report is kept for as long as the link lasts.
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
    // Sockets that were refused or retired but not yet deleted are still children of this object,
    // so they are found here too.
    for (QWebSocket *s : sockets) {
        disconnect(s, nullptr, this, nullptr);
        delete s;
    }
}

void EnlacePc::adoptar(QWebSocket *socket)
{
    // Ownership is taken before any check, so a refused socket is also destroyed with this object
    // if its queued cleanup has not run yet.
    socket->setParent(this);
    const QString device = QUrlQuery(socket->requestUrl()).queryItemValue(clave("device"), QUrl::FullyDecoded);
    const auto robot = m_vinculacion.buscarRobot(device);
    const Cabeceras cabeceras = cabecerasDe(socket->request());
    // An unknown device leaves the name empty as well, so the one test of `nombre` below covers
    // both failures. It also makes `*robot` valid after that test.
    const auto nombre = robot ? m_vinculacion.pcAutorizado(cabeceras, *robot) : std::nullopt;
    if (socket->state() != QAbstractSocket::ConnectedState || !nombre) {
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

    const QString id = *robot;
    // Equal Authorization headers give equal digests, which is how a PC that links again is
    // recognised. The list holds the digest, not the header.
    const QByteArray llave =
        QCryptographicHash::hash(socket->request().rawHeader("Authorization"), QCryptographicHash::Sha256);
    QList<Pc> &lista = m_pcs[id];
    // Collected first and removed afterwards: soltar() changes the list being walked and erases
    // the map entry once it is empty, which would leave `lista` dangling. From here on the code
    // looks up m_pcs[id] afresh for the same reason.
    QList<std::pair<quint64, QWebSocket *>> fuera;
    for (const Pc &pc : lista) {
        if (pc.llave == llave)
            fuera.append({pc.numero, pc.socket});
    }
    for (const auto &[numero, viejo] : fuera) {
        // The explicit call is needed because retirar() cuts the disconnected() handler that would
        // otherwise drop the link.
        soltar(id, numero);
        retirar(viejo, QWebSocketProtocol::CloseCodeNormal, clave("reemplazado"));
    }
    // With 8 links present the oldest goes, leaving 7, and the append below makes 8 again. This
    // runs after the same-token replacement, so a PC that reconnects to a full robot frees its own
    // place and pushes nobody out.
    while (m_pcs[id].size() >= kMaxPcsPorRobot) {
        const Pc viejo = m_pcs[id].first();
        soltar(id, viejo.numero);
        retirar(viejo.socket, QWebSocketProtocol::CloseCodePolicyViolated, clave("demasiados_pc"));
    }
    // Incremented before use, so the first link is 1 and 0 stays free for enviarA() to mean that
    // nothing matched.
    const quint64 numero = ++m_ultimo;
    m_pcs[id].append(Pc{socket, numero, nombre->left(200), llave, {}});

    connect(socket, &QWebSocket::textMessageReceived, this,
            [this, id, numero](const QString &texto) { recibir(id, numero, texto); });
    connect(socket, &QWebSocket::disconnected, this, [this, id, numero, socket] {
        // Deferred because the socket is still emitting this very signal.
        socket->deleteLater();
        soltar(id, numero);
    });
    // Emitted last, when the link is already in m_pcs, so a listener can send to the new PC from
    // its handler.
    emit pcConectado(id);
}

void EnlacePc::soltar(const QString &robot, quint64 numero)
{
    const auto it = m_pcs.find(robot);
    if (it == m_pcs.end())
        return;
    const auto quitados = it->removeIf([numero](const Pc &pc) { return pc.numero == numero; });
    // robots() returns the keys of the map, so an empty list must not stay behind.
    if (it->isEmpty())
        m_pcs.erase(it);
    // A number that is already gone emits nothing, so calling this twice announces the loss once.
    // The map is up to date before listeners run.
    if (quitados > 0)
        emit pcPerdido(robot, numero);
}

// The pointer leads into the list itself and is good only until m_pcs next changes, so use it at
// once and do not store it.
EnlacePc::Pc *EnlacePc::buscar(const QString &robot, quint64 numero)
{
    const auto it = m_pcs.find(robot);
    if (it == m_pcs.end())
        return nullptr;
    for (Pc &pc : *it) {
        if (pc.numero == numero)
            return &pc;
    }
    return nullptr;
}

void EnlacePc::retirar(QWebSocket *socket, int codigo, const QString &motivo)
{
    // Also stops frames that arrive during the closing handshake from reaching recibir().
    disconnect(socket, nullptr, this, nullptr);
    connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    // A peer that never answers the closing handshake must not keep it alive.
    QTimer::singleShot(2000, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    socket->close(static_cast<QWebSocketProtocol::CloseCode>(codigo), motivo);
}

QStringList EnlacePc::robots() const
{
    QStringList ids = m_pcs.keys();
    std::sort(ids.begin(), ids.end());
    return ids;
}

QStringList EnlacePc::pcs(const QString &robot) const
{
    QStringList nombres;
    for (const Pc &pc : m_pcs.value(robot))
        nombres << pc.nombre;
    return nombres;
}

bool EnlacePc::enviar(const QString &robot, const QJsonObject &mensaje)
{
    const QList<Pc> lista = m_pcs.value(robot);
    const QString texto = QString::fromUtf8(QJsonDocument(mensaje).toJson(QJsonDocument::Compact));
    for (const Pc &pc : lista)
        pc.socket->sendTextMessage(texto);
    // True means the text was handed to at least one socket, not that a PC received it.
    return !lista.isEmpty();
}

quint64 EnlacePc::enviarA(const QString &robot, const QString &pc, const QJsonObject &mensaje)
{
    const QList<Pc> lista = m_pcs.value(robot);
    // Walked from newest to oldest. With links 1 "Casa", 2 "Oficina" and 3 "casa", asking for
    // "CASA" or for an empty name returns 3, and "oficina" returns 2.
    for (auto it = lista.crbegin(); it != lista.crend(); ++it) {
        if (!pc.isEmpty() && it->nombre.compare(pc, Qt::CaseInsensitive) != 0)
            continue;
        it->socket->sendTextMessage(QString::fromUtf8(QJsonDocument(mensaje).toJson(QJsonDocument::Compact)));
        return it->numero;
    }
    return 0;
}

QJsonObject EnlacePc::media(const QString &robot) const
{
    const QList<Pc> lista = m_pcs.value(robot);
    return lista.isEmpty() ? QJsonObject() : lista.last().media;
}

void EnlacePc::recibir(const QString &robot, quint64 numero, const QString &texto)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(texto.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return;
    const QJsonObject o = doc.object();
    const QJsonValue tipo = o.value(clave("t"));
    // Answers are told apart by having no "t" at all. An object with a "t" other than "media" is
    // ignored, even if it carries an "id".
    if (tipo.isUndefined()) {
        if (o.value(clave("id")).isString())
            emit respuesta(robot, numero, o);
        return;
    }
    if (tipo.toString() == clave("media")) {
        if (Pc *pc = buscar(robot, numero))
            pc->media = mediaLimpia(o);
    }
}
