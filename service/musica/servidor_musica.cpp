// The robot's music card: what is on it, the jobs on their way, deleting, and the
// upload, whose body the connection's reader streams to disk instead of QtHttpServer.
#include "http/servidor.h"

#include <QHttpServerRequest>
#include <QHttpServerResponse>

namespace {

QString consulta(const QHttpServerRequest &req, const char *clave)
{
    return req.query().queryItemValue(QString::fromLatin1(clave), QUrl::FullyDecoded);
}

QHttpServerResponse aHttp(const Respuesta &r)
{
    return QHttpServerResponse(r.cuerpo, static_cast<QHttpServerResponse::StatusCode>(r.estado));
}

} // namespace

void Servidor::rutasTarjeta()
{
    m_limites.porPartes.insert(QByteArrayLiteral("/musica/sd/subir"), [this] { return m_tarjeta.receptor(); });
    m_http.route("/musica/sd/lista", QHttpServerRequest::Method::Get, [this](const QHttpServerRequest &req) {
        return aHttp(m_tarjeta.lista(consulta(req, "device"), req.headers()));
    });
    m_http.route("/musica/sd/estado", QHttpServerRequest::Method::Get, [this](const QHttpServerRequest &req) {
        return aHttp(m_tarjeta.estado(consulta(req, "device"), req.headers()));
    });
    // Like the other music calls, it names the robot and the song in the query.
    m_http.route("/musica/sd/borrar", QHttpServerRequest::Method::Post, [this](const QHttpServerRequest &req) {
        return aHttp(m_tarjeta.borrar(consulta(req, "device"), consulta(req, "carpeta"), consulta(req, "nombre"),
                                      req.headers()));
    });
}
