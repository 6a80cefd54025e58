/*
 * Binds each integration URL to one method of Integraciones and turns the result into an HTTP
 * response. Query values or the body go in, with the request headers where the method takes them;
 * a Respuesta leaves through json() and a Pagina through html(). Most JSON posts pass through
 * postJson(), which parses the body first, so their handlers run only with an object in hand. The
 * handlers hold a reference to the Integraciones given here, so it must outlive the routes.
 */
#include "integraciones_rutas.h"

#include "integraciones.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {

using Estado = QHttpServerResponse::StatusCode;

QHttpServerResponse json(const Respuesta &r) { return QHttpServerResponse(r.cuerpo, static_cast<Estado>(r.estado)); }

// A missing key gives an empty string, the same as an empty value. "a%20b" arrives as "a b", but a
// "+" stays a plus here, unlike in form-encoded bodies.
QString consulta(const QHttpServerRequest &req, const char *clave)
{
    return req.query().queryItemValue(QString::fromLatin1(clave), QUrl::FullyDecoded);
}

// The authorisation pages carry a state or lead to one: never cached, and the address
// (which held the link token on the way in) never handed to another site.
QHttpServerResponse html(const Pagina &p)
{
    QHttpServerResponse r(QByteArrayLiteral("text/html; charset=utf-8"), p.html, static_cast<Estado>(p.estado));
    if (!p.ubicacion.isEmpty())
        r.setHeader(QByteArrayLiteral("Location"), p.ubicacion);
    r.setHeader(QByteArrayLiteral("Cache-Control"), QByteArrayLiteral("no-store"));
    r.setHeader(QByteArrayLiteral("Referrer-Policy"), QByteArrayLiteral("no-referrer"));
    // Keeps browsers from showing the authorisation form inside another page's frame.
    r.setHeader(QByteArrayLiteral("X-Frame-Options"), QByteArrayLiteral("DENY"));
    return r;
}

// Malformed JSON and JSON whose root is not an object, such as "[1]", both give none. "{}" passes,
// so a handler can still meet absent fields.
std::optional<QJsonObject> objeto(const QByteArray &cuerpo)
{
    QJsonParseError e{};
    const QJsonDocument doc = QJsonDocument::fromJson(cuerpo, &e);
    if (e.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

// The handler keeps its own copy of f, so a temporary lambda may be passed; whatever f captures by
// reference must still outlive the route.
template<typename F>
void postJson(QHttpServer &http, const char *ruta, F f)
{
    http.route(QString::fromLatin1(ruta), QHttpServerRequest::Method::Post, [f](const QHttpServerRequest &req) {
        const auto o = objeto(req.body());
        return json(o ? f(*o, req.headers()) : fallo(400, "json"));
    });
}

} // namespace

void rutasIntegraciones(QHttpServer &http, Integraciones &i)
{
    using Metodo = QHttpServerRequest::Method;
    http.route("/gcal/accounts", Metodo::Get, [&i](const QHttpServerRequest &req) {
        return json(i.cuentas(consulta(req, "device"), consulta(req, "prov"), req.headers()));
    });
    // This body is form-encoded, so it goes in raw; postJson() would answer it with 400.
    http.route("/gcal/unlink", Metodo::Post,
               [&i](const QHttpServerRequest &req) { return json(i.desvincular(req.body(), req.headers())); });
    http.route("/gcal/start", Metodo::Get, [&i](const QHttpServerRequest &req) {
        return html(i.empezar(QStringLiteral("google"), consulta(req, "device"), consulta(req, "t")));
    });
    http.route("/ms/start", Metodo::Get, [&i](const QHttpServerRequest &req) {
        return html(i.empezar(QStringLiteral("ms"), consulta(req, "device"), consulta(req, "t")));
    });
    // One path, two steps: GET shows the form for a state, POST takes the form's answer.
    http.route("/gcal/autorizar", Metodo::Get,
               [&i](const QHttpServerRequest &req) { return html(i.formulario(consulta(req, "state"))); });
    http.route("/gcal/autorizar", Metodo::Post,
               [&i](const QHttpServerRequest &req) { return html(i.autorizar(req.body(), req.headers())); });

    http.route("/store/instalados", Metodo::Get, [&i](const QHttpServerRequest &req) {
        return json(i.instalados(consulta(req, "device"), req.headers()));
    });
    postJson(http, "/store/instalar",
             [&i](const QJsonObject &o, const Cabeceras &c) { return i.ponerInstalado(o, c, true); });
    postJson(http, "/store/quitar",
             [&i](const QJsonObject &o, const Cabeceras &c) { return i.ponerInstalado(o, c, false); });
    http.route("/notificaciones/apps", Metodo::Get,
               [&i](const QHttpServerRequest &req) { return json(i.apps(consulta(req, "device"), req.headers())); });
    postJson(http, "/notificaciones/apps",
             [&i](const QJsonObject &o, const Cabeceras &c) { return i.guardarApps(o, c); });

    // Public, like the real service's: it names phone apps, nothing about anyone.
    http.route("/api/v1/notifications/catalog", Metodo::Get, [&i] {
        const auto c = i.catalogo();
        // Tells "nothing published" (404) apart from a stored catalogue, whose bytes go out
        // without being parsed again.
        if (!c)
            return json(fallo(404, "no_existe"));
        return QHttpServerResponse(QByteArrayLiteral("application/json"), *c);
    });
}
