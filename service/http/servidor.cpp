/*
 * Builds the service's logic objects in one constructor and registers the HTTP routes that call
 * them. Simple routes go through rutaPost and rutaGet, which parse the input, run a handler and
 * return its Respuesta as JSON in the same call. Admin orders, downloads and the WebSocket link
 * take the responder themselves, because their answer may come later, be streamed, or not be
 * written at all. Those that outlive the handler or stream depend on m_leyendo, the connection
 * being read, which ServidorTcp sets just before a request is handled. Routes exist from
 * construction on, but clients get in only after escuchar succeeds.
 */
#include "servidor.h"

#include "almacen/almacen.h"
#include "descargas/descargas.h"
#include "envio_archivo.h"
#include "finanzas/finanzas_rutas.h"
#include "integraciones/integraciones_rutas.h"
#include "personales/rutas_personales.h"
#include "servidor_tcp.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QWebSocket>

#include <algorithm>

namespace {

// Returns nothing both for malformed JSON and for valid JSON that is not an object: "[1]" and an
// empty body are refused, while "{}" passes as an object without keys, leaving the missing fields
// to the handler.
std::optional<QJsonObject> objetoJson(const QByteArray &cuerpo)
{
    QJsonParseError e{};
    const QJsonDocument doc = QJsonDocument::fromJson(cuerpo, &e);
    if (e.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

// Anything that is not a JSON string (missing, number, null) reads as empty, which
// every rule downstream already rejects.
QString texto(const QJsonObject &o, const char *clave) { return o.value(QLatin1String(clave)).toString(); }

// A missing key reads as an empty string, and a repeated one gives its first value. Percent
// escapes are fully decoded, so "a%20b" arrives as "a b".
QString consulta(const QHttpServerRequest &req, const char *clave)
{
    return req.query().queryItemValue(QString::fromLatin1(clave), QUrl::FullyDecoded);
}

// Without an upgrade nothing would ever answer a plain GET that the route let through.
bool pideWebSocket(const Cabeceras &cabeceras)
{
    // Header names and the value are compared without regard to case, and spaces around the value
    // are dropped, so "UPGRADE: WebSocket" counts. The whole remaining value must match.
    return std::any_of(cabeceras.begin(), cabeceras.end(), [](const auto &c) {
        return c.first.compare("upgrade", Qt::CaseInsensitive) == 0
            && c.second.trimmed().compare("websocket", Qt::CaseInsensitive) == 0;
    });
}

// For handlers that return their answer. The status is cast without a check, so r.estado has to be
// a real HTTP code.
QHttpServerResponse aHttp(const Respuesta &r)
{
    return QHttpServerResponse(r.cuerpo, static_cast<QHttpServerResponse::StatusCode>(r.estado));
}

// For routes that hold a responder instead of returning a value, including answers sent after the
// handler has ended.
void escribir(QHttpServerResponder &responder, const Respuesta &r)
{
    responder.write(QJsonDocument(r.cuerpo), static_cast<QHttpServerResponder::StatusCode>(r.estado));
}

// Lets the constructor that takes only link options delegate to the full one; the other options
// keep their defaults, such as the 30 s wait for an order.
Servidor::Opciones conVinculacion(Vinculacion::Opciones deVinculacion)
{
    Servidor::Opciones o;
    o.vinculacion = std::move(deVinculacion);
    return o;
}

// Opciones::inicio is invalid unless the caller sets it, and then the simulation starts from the
// present.
QDateTime inicioDe(const QDateTime &inicio) { return inicio.isValid() ? inicio : QDateTime::currentDateTime(); }

// Fills in the music folder only when it was left empty and there is a data folder: "/datos" gives
// "/datos/musica". A folder chosen by the caller is kept, and with neither set it stays empty.
TarjetaMusica::Opciones deMusica(TarjetaMusica::Opciones o, const QString &carpetaDatos)
{
    if (o.carpeta.isEmpty() && !carpetaDatos.isEmpty())
        o.carpeta = carpetaDatos + QStringLiteral("/musica");
    return o;
}

} // namespace

// The handler runs only with a parsed object; otherwise the client gets 400 "json" and no logic is
// called. It is copied into the route and must produce its Respuesta before returning, so work
// that finishes later needs a route with a responder, as in rutasAdmin.
template<typename Manejador>
void Servidor::rutaPost(const char *ruta, Manejador manejador)
{
    m_http.route(QString::fromLatin1(ruta), QHttpServerRequest::Method::Post,
                 [manejador](const QHttpServerRequest &req) {
                     const auto cuerpo = objetoJson(req.body());
                     return aHttp(cuerpo ? manejador(*cuerpo, req.headers()) : fallo(400, "json"));
                 });
}

// The handler is called even when "device" is missing, in which case it receives an empty string
// and has to decide the answer itself.
template<typename Manejador>
void Servidor::rutaGet(const char *ruta, Manejador manejador)
{
    m_http.route(QString::fromLatin1(ruta), QHttpServerRequest::Method::Get,
                 [manejador](const QHttpServerRequest &req) {
                     return aHttp(manejador(consulta(req, "device"), req.headers()));
                 });
}

Servidor::Servidor(Almacen &almacen) : Servidor(almacen, Opciones{}) {}

Servidor::Servidor(Almacen &almacen, Vinculacion::Opciones opciones)
    : Servidor(almacen, conVinculacion(std::move(opciones)))
{}

// The initialisers run in the order the members are declared in the class, so a part must be
// declared after those it receives, as m_enlace is after m_vinculacion. The link options are
// copied, not moved, because m_integraciones still reads their clock further down; carpetaDatos
// likewise has to stay intact for rutaDescargas in the body. The routes and callbacks keep
// references to the members and to almacen, so almacen must outlive this object. m_http is
// declared last and therefore destroyed first, before anything its routes refer to.
Servidor::Servidor(Almacen &almacen, Opciones opciones)
    : m_vinculacion(almacen, opciones.vinculacion)
    , m_dispositivo(almacen, m_vinculacion)
    , m_enlace(m_vinculacion)
    , m_ordenes(m_enlace, opciones.esperaOrden)
    , m_simulacion(almacen, m_enlace, inicioDe(opciones.inicio), opciones.intervaloEstado)
    , m_admin(std::move(opciones.secretoAdmin), m_vinculacion, m_enlace, m_ordenes)
    , m_agenda(almacen, m_dispositivo, [this] { return m_vinculacion.ahora(); })
    , m_integraciones(almacen, m_vinculacion, opciones.vinculacion.reloj, opciones.carpetaDatos)
    , m_limites(std::move(opciones.limites))
    , m_imagen(almacen, std::move(opciones.imagen))
    , m_finanzas(almacen, m_vinculacion, std::move(opciones.finanzas))
    , m_tarjeta(almacen, m_vinculacion, deMusica(opciones.musica, opciones.carpetaDatos))
{
    rutaPost("/vinculo/estado",
             [this](const QJsonObject &o, const Cabeceras &) { return m_vinculacion.estado(texto(o, "device")); });
    rutaPost("/vinculo/reclamar", [this](const QJsonObject &o, const Cabeceras &) {
        return m_vinculacion.reclamar(texto(o, "device"), texto(o, "pin"), texto(o, "email"), texto(o, "telefono"));
    });
    rutaPost("/vinculo/entrar", [this](const QJsonObject &o, const Cabeceras &) {
        return m_vinculacion.entrar(texto(o, "device"), texto(o, "pin"), texto(o, "telefono"));
    });
    rutaPost("/vinculo/recuperar",
             [this](const QJsonObject &o, const Cabeceras &) { return m_vinculacion.recuperar(texto(o, "device")); });
    rutaPost("/vinculo/restablecer", [this](const QJsonObject &o, const Cabeceras &) {
        return m_vinculacion.restablecer(texto(o, "device"), texto(o, "codigo"), texto(o, "pin"), texto(o, "telefono"));
    });

    // Handlers that need only one part capture a reference to that member instead of the whole
    // server.
    Dispositivo &d = m_dispositivo;
    rutaGet("/device/config", [&d](const QString &id, const Cabeceras &c) { return d.leerConfig(id, c); });
    rutaPost("/device/config", [&d](const QJsonObject &o, const Cabeceras &c) { return d.guardarConfig(o, c); });
    rutaGet("/device/proactivo", [&d](const QString &id, const Cabeceras &c) { return d.temas(id, c); });
    rutaGet("/device/nino", [&d](const QString &id, const Cabeceras &c) { return d.modoNino(id, c); });
    rutaPost("/grupo", [&d](const QJsonObject &o, const Cabeceras &c) { return d.grupo(o, c); });
    rutaGet("/reminders/aviso", [&d](const QString &id, const Cabeceras &c) { return d.leerAviso(id, c); });
    rutaPost("/reminders/aviso", [&d](const QJsonObject &o, const Cabeceras &c) { return d.guardarAviso(o, c); });
    rutaPost("/borrar/elegido", [&d](const QJsonObject &o, const Cabeceras &c) { return d.borrarElegido(o, c); });
    Agenda &a = m_agenda;
    rutaGet("/reminders", [&a](const QString &id, const Cabeceras &c) { return a.listar(id, c); });
    rutaPost("/reminders", [&a](const QJsonObject &o, const Cabeceras &c) { return a.crear(o, c); });
    rutaPost("/reminders/delete", [&a](const QJsonObject &o, const Cabeceras &c) { return a.borrar(o, c); });
    rutaPost("/reminders/toggle", [&a](const QJsonObject &o, const Cabeceras &c) { return a.alternar(o, c); });
    rutaGet("/agenda/recomendaciones",
            [&a](const QString &id, const Cabeceras &c) { return a.recomendaciones(id, c); });
    rutaGet("/gcal/agenda", [&a](const QString &id, const Cabeceras &c) { return a.calendario(id, c); });
    rutaGet("/clima", [&a](const QString &id, const Cabeceras &c) { return a.clima(id, c); });

    m_admin.opcionesParaBorrar = [&almacen, this](const QString &robot) {
        // Real movements stand in for the canned finance items.
        QJsonArray opciones = m_finanzas.opcionesParaBorrar(robot);
        for (const Almacen::PorBorrar &p : almacen.porBorrar(robot)) {
            // The finance entries are already in the list, taken from m_finanzas; keeping the
            // stored "fin" ones too would offer both sets.
            if (p.dom == QLatin1String("fin"))
                continue;
            opciones.append(QJsonObject{{QStringLiteral("id"), p.id},
                                        {QStringLiteral("dom"), p.dom},
                                        {QStringLiteral("label"), p.label},
                                        {QStringLiteral("cuando"), p.cuando}});
        }
        return opciones;
    };

    rutasFinanzas(m_http, m_finanzas, m_admin);
    rutaEnlace();
    rutasAdmin();
    rutaDescargas(opciones.carpetaDatos);
    rutasImagen();
    rutasTarjeta();
    registrarRutasPersonales(m_http, almacen, m_vinculacion, m_admin);
    rutasIntegraciones(m_http, m_integraciones);
    // Account events are numbered apart from the robot's own: a prefix keeps ids unique.
    m_agenda.eventosDeCuentas = [this](const QString &robot) {
        QJsonArray eventos;
        for (const QJsonValue &v : m_integraciones.almacen().eventos(robot)) {
            QJsonObject e = v.toObject();
            // An account event "7" becomes "cuenta-7", so it cannot be confused with the robot's
            // own event 7. Only this copy changes; the stored event keeps its id.
            e.insert(QStringLiteral("id"), QStringLiteral("cuenta-") + e.value(QStringLiteral("id")).toString());
            eventos.append(e);
        }
        return eventos;
    };

    // Clients parse every answer as JSON, unknown paths included.
    m_http.setMissingHandler([](const QHttpServerRequest &, QHttpServerResponder &&responder) {
        responder.write(QByteArrayLiteral(R"({"error":"ruta"})"), {{"Content-Type", "application/json"}},
                        QHttpServerResponder::StatusCode::NotFound);
    });
}

// Returns the answer that ends the request, or nothing when the upgrade may go ahead. The order
// matters: the token can be checked only against a robot that was found, and the missing upgrade
// is reported last, so a plain GET with a good token gets 426 while one with a bad token gets 401.
std::optional<Respuesta> Servidor::rechazoEnlace(const QHttpServerRequest &req) const
{
    const QString device = consulta(req, "device");
    if (device.trimmed().isEmpty())
        return fallo(400, "device");
    const auto robot = m_vinculacion.buscarRobot(device);
    if (!robot)
        return fallo(404, "no_existe");
    if (!m_vinculacion.autorizado(req.headers(), *robot))
        return fallo(401, "token");
    if (!pideWebSocket(req.headers()))
        return fallo(426, "websocket");
    return std::nullopt;
}

void Servidor::rutaEnlace()
{
    // QtHttpServer 6.4 upgrades a WebSocket only after a route took the request: the
    // route writes nothing for a good one, and an error that ends it otherwise.
    m_http.route("/pc/link", QHttpServerRequest::Method::Get,
                 [this](const QHttpServerRequest &req, QHttpServerResponder &&responder) {
                     if (const auto rechazo = rechazoEnlace(req))
                         escribir(responder, *rechazo);
                 });
    QObject::connect(&m_http, &QHttpServer::newWebSocketConnection, &m_http, [this] {
        // One signal may find several sockets waiting, so the queue is emptied.
        while (m_http.hasPendingWebSocketConnections()) {
            if (auto socket = m_http.nextPendingWebSocketConnection()) {
                // The listening socket that accepted this connection makes the TCP socket a child
                // of the WebSocket. This comes before adoptar, so that the connection's slot is
                // already tied to the WebSocket's life when m_enlace receives it. The search stops
                // at the first server that recognises the connection; if none does, the link is
                // adopted all the same.
                for (QTcpServer *tcp : m_http.servers()) {
                    if (auto *nuestro = dynamic_cast<ServidorTcp *>(tcp); nuestro && nuestro->ceder(socket.get()))
                        break;
                }
                // release() gives up the unique_ptr's ownership; from here on the socket is
                // m_enlace's to manage.
                m_enlace.adoptar(socket.release());
            }
        }
    });
}

// These routes check permission before parsing the body, so a caller without it gets 403 whether
// or not the JSON is valid. They are registered directly because rutaPost and rutaGet do not pass
// on the remote address that the check needs.
void Servidor::rutasAdmin()
{
    m_http.route("/admin/orden", QHttpServerRequest::Method::Post,
                 [this](const QHttpServerRequest &req, QHttpServerResponder &&responder) {
                     if (!m_admin.permitido(req.remoteAddress(), req.headers()))
                         return escribir(responder, fallo(403, "admin"));
                     const auto cuerpo = objetoJson(req.body());
                     if (!cuerpo)
                         return escribir(responder, fallo(400, "json"));
                     // The answer may come long after this handler returns.
                     auto pendiente = std::make_shared<QHttpServerResponder>(std::move(responder));
                     // Copied now because m_leyendo moves on to whichever connection is read next.
                     // The copy turns null by itself when the socket is deleted.
                     const QPointer<QTcpSocket> cliente = m_leyendo;
                     // The responder can only be moved, so it is held in a shared_ptr: the
                     // callback can then be copied and still keep the responder alive until the
                     // answer comes.
                     m_admin.orden(*cuerpo, [pendiente, cliente](const Respuesta &r) {
                         // An answer for a client that has gone is dropped; writing it would go
                         // through the responder's bare pointer to a socket that may be deleted.
                         if (cliente && cliente->state() == QAbstractSocket::ConnectedState)
                             escribir(*pendiente, r);
                     });
                 });
    m_http.route("/admin/calendario", QHttpServerRequest::Method::Post, [this](const QHttpServerRequest &req) {
        if (!m_admin.permitido(req.remoteAddress(), req.headers()))
            return aHttp(fallo(403, "admin"));
        const auto cuerpo = objetoJson(req.body());
        if (!cuerpo)
            return aHttp(fallo(400, "json"));
        // An unknown robot is not turned away here: the lookup's result, empty or not, goes to
        // guardarEvento, which gives the answer.
        return aHttp(m_agenda.guardarEvento(*cuerpo, m_vinculacion.buscarRobot(texto(*cuerpo, "robot"))));
    });
    m_http.route("/admin/media", QHttpServerRequest::Method::Get, [this](const QHttpServerRequest &req) {
        if (!m_admin.permitido(req.remoteAddress(), req.headers()))
            return aHttp(fallo(403, "admin"));
        return aHttp(m_admin.media(consulta(req, "robot")));
    });
}

// The folder is captured by value because the options it comes from end with the constructor,
// while the route lives on.
void Servidor::rutaDescargas(const QString &carpetaDatos)
{
    // Public, like the real service's downloads: the app checks the digest, not who asks.
    m_http.route(
        "/descargas/<arg>", QHttpServerRequest::Method::Get,
        [this, carpetaDatos](const QString &nombre, const QHttpServerRequest &, QHttpServerResponder &&responder) {
            // Without a data folder the path stays empty, and every name then gets the same 404 as
            // a file that is not found.
            const QString ruta = carpetaDatos.isEmpty() ? QString() : descargas::archivo(carpetaDatos, nombre);
            // Decided by the name's ending alone, in lower case: "version.json" is sent as JSON,
            // "app.bin" as plain bytes.
            const QByteArray tipo = nombre.endsWith(QLatin1String(".json"))
                ? QByteArrayLiteral("application/json")
                : QByteArrayLiteral("application/octet-stream");
            // The file is sent on the connection itself, not through the responder. The responder
            // is used only when enviar returns false; writing after it returned true would put a
            // second answer on the same connection.
            if (ruta.isEmpty() || !EnvioArchivo::enviar(m_leyendo, ruta, tipo, m_limites.inactiva))
                escribir(responder, fallo(404, "no_existe"));
        });
}

// Can be called again for another address or port: each success adds a listening socket, and all
// of them share m_leyendo and m_limites. The socket is a child of m_http, which deletes it; one
// that fails to listen is deleted at once and never reaches m_http. With port 0 the system picks
// one, so the result is read back from the socket.
quint16 Servidor::escuchar(const QHostAddress &direccion, quint16 puerto)
{
    auto *tcp = new ServidorTcp(m_leyendo, m_limites, &m_http);
    if (!tcp->listen(direccion, puerto)) {
        delete tcp;
        return 0;
    }
    m_http.bind(tcp);
    return tcp->serverPort();
}

// Adds up the listening sockets' figures, so it is 0 until escuchar succeeds. Servers of another
// type are passed over, as they do not keep this count.
qint64 Servidor::porEnviar() const
{
    qint64 n = 0;
    for (QTcpServer *tcp : m_http.servers()) {
        if (const auto *nuestro = dynamic_cast<const ServidorTcp *>(tcp))
            n += nuestro->porEnviar();
    }
    return n;
}

// Sums the same way as porEnviar. A WebSocket link counts for as long as its TCP socket lives,
// since each listening socket counts readers, which last as long as their sockets.
int Servidor::conexiones() const
{
    int n = 0;
    for (QTcpServer *tcp : m_http.servers()) {
        if (const auto *nuestro = dynamic_cast<const ServidorTcp *>(tcp))
            n += nuestro->abiertas();
    }
    return n;
}
