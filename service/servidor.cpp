/*
 * Maps HTTP paths to calls on m_vinculacion and m_dispositivo and turns the Respuesta they return
 * into an HTTP response. The constructor registers the routes: POST ones go through rutaPost(),
 * which parses the body before the handler runs, while "/device/config" takes its device from the
 * query and passes the headers on. escuchar() then binds the port. The handlers capture `this`, so
 * the object must stay at the same address while it serves.
 */
#include "servidor.h"

#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QTcpServer>

namespace {

// Broken text, an empty body and a top-level array all give none. An empty object is accepted, and
// its missing fields then read as empty strings.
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
QString texto(const QJsonObject &o, const char *clave)
{
    return o.value(QLatin1String(clave)).toString();
}

QHttpServerResponse aHttp(const Respuesta &r)
{
    // The enum's values are the HTTP codes themselves, so an estado of 400 becomes BadRequest.
    return QHttpServerResponse(r.cuerpo, static_cast<QHttpServerResponse::StatusCode>(r.estado));
}

} // namespace

template<typename Manejador>
void Servidor::rutaPost(const char *ruta, Manejador manejador)
{
    // The handler is captured by copy because the route outlives this call.
    m_http.route(QString::fromLatin1(ruta), QHttpServerRequest::Method::Post,
                 [manejador](const QHttpServerRequest &req) {
                     const auto cuerpo = objetoJson(req.body());
                     return aHttp(cuerpo ? manejador(*cuerpo) : fallo(400, "json"));
                 });
}

Servidor::Servidor(Almacen &almacen) : Servidor(almacen, Vinculacion::Opciones{}) {}

// m_vinculacion is declared before m_dispositivo in the class and so is built first, which matters
// because m_dispositivo is given a reference to it.
Servidor::Servidor(Almacen &almacen, Vinculacion::Opciones opciones)
    : m_vinculacion(almacen, std::move(opciones)), m_dispositivo(almacen, m_vinculacion)
{
    rutaPost("/vinculo/estado",
             [this](const QJsonObject &o) { return m_vinculacion.estado(texto(o, "device")); });
    rutaPost("/vinculo/reclamar", [this](const QJsonObject &o) {
        return m_vinculacion.reclamar(texto(o, "device"), texto(o, "pin"), texto(o, "email"),
                                      texto(o, "telefono"));
    });
    rutaPost("/vinculo/entrar", [this](const QJsonObject &o) {
        return m_vinculacion.entrar(texto(o, "device"), texto(o, "pin"), texto(o, "telefono"));
    });
    rutaPost("/vinculo/recuperar",
             [this](const QJsonObject &o) { return m_vinculacion.recuperar(texto(o, "device")); });
    rutaPost("/vinculo/restablecer", [this](const QJsonObject &o) {
        return m_vinculacion.restablecer(texto(o, "device"), texto(o, "codigo"), texto(o, "pin"),
                                         texto(o, "telefono"));
    });

    m_http.route("/device/config", QHttpServerRequest::Method::Get,
                 [this](const QHttpServerRequest &req) {
                     // A missing "device" parameter gives an empty string, which the access check
                     // answers with 400 "device".
                     return aHttp(m_dispositivo.leerConfig(
                         req.query().queryItemValue(QStringLiteral("device"),
                                                    QUrl::FullyDecoded),
                         req.headers()));
                 });

    // Clients parse every answer as JSON, unknown paths included.
    m_http.setMissingHandler([](const QHttpServerRequest &, QHttpServerResponder &&responder) {
        responder.write(QByteArrayLiteral(R"({"error":"ruta"})"),
                        {{"Content-Type", "application/json"}},
                        QHttpServerResponder::StatusCode::NotFound);
    });
}

quint16 Servidor::escuchar(const QHostAddress &direccion, quint16 puerto)
{
    return m_http.listen(direccion, puerto);
}
