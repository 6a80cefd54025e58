/*
 * Binds URLs to Finanzas methods, turning HTTP requests into their arguments and each Respuesta
 * back into an HTTP response. Reads go through leer() as GET and changes through cambiar() as
 * POST, so one path such as "/finanzas" can serve both. The admin route has its own handler, since
 * it checks permission and picks a robot before it reaches Finanzas.
 */
#include "finanzas_rutas.h"

#include "finanzas.h"
#include "ordenes/admin.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonDocument>
#include <QJsonParseError>

namespace {

QHttpServerResponse aHttp(const Respuesta &r)
{
    return QHttpServerResponse(r.cuerpo, static_cast<QHttpServerResponse::StatusCode>(r.estado));
}

std::optional<QJsonObject> objetoJson(const QByteArray &cuerpo)
{
    QJsonParseError e{};
    const QJsonDocument doc = QJsonDocument::fromJson(cuerpo, &e);
    // Valid JSON that is not an object, such as an array, is refused like a syntax error.
    if (e.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    return doc.object();
}

using Lectura = Respuesta (Finanzas::*)(const Finanzas::Consulta &, const Cabeceras &) const;
using Cambio = Respuesta (Finanzas::*)(const QJsonObject &, const Cabeceras &);

void leer(QHttpServer &http, const char *ruta, Finanzas &f, Lectura metodo)
{
    // The handler keeps `f` by reference, so `f` must outlive the routes on `http`.
    http.route(QString::fromLatin1(ruta), QHttpServerRequest::Method::Get, [&f, metodo](const QHttpServerRequest &req) {
        const QUrlQuery consulta = req.query();
        // Refers to the local `consulta`, so the method may use it only during the call. An absent
        // key gives an empty string.
        const auto valor = [&consulta](const char *clave) {
            return consulta.queryItemValue(QString::fromLatin1(clave), QUrl::FullyDecoded);
        };
        return aHttp((f.*metodo)(valor, req.headers()));
    });
}

void cambiar(QHttpServer &http, const char *ruta, Finanzas &f, Cambio metodo)
{
    http.route(QString::fromLatin1(ruta), QHttpServerRequest::Method::Post,
               [&f, metodo](const QHttpServerRequest &req) {
                   const auto cuerpo = objetoJson(req.body());
                   return aHttp(cuerpo ? (f.*metodo)(*cuerpo, req.headers()) : fallo(400, "json"));
               });
}

} // namespace

void rutasFinanzas(QHttpServer &http, Finanzas &f, const Admin &admin)
{
    leer(http, "/finanzas", f, &Finanzas::lista);
    leer(http, "/finanzas/resumen", f, &Finanzas::resumen);
    leer(http, "/finanzas/periodo", f, &Finanzas::periodo);
    leer(http, "/finanzas/historico", f, &Finanzas::historico);
    leer(http, "/finanzas/config", f, &Finanzas::leerConfig);
    cambiar(http, "/finanzas", f, &Finanzas::agregar);
    cambiar(http, "/finanzas/editar", f, &Finanzas::editar);
    cambiar(http, "/finanzas/delete", f, &Finanzas::borrar);
    cambiar(http, "/finanzas/config", f, &Finanzas::guardarConfig);
    cambiar(http, "/finanzas/presupuesto", f, &Finanzas::presupuesto);

    // Permission comes before parsing, so a refused caller gets 403 even when its body is bad
    // JSON.
    http.route("/admin/finanzas", QHttpServerRequest::Method::Post, [&f, &admin](const QHttpServerRequest &req) {
        if (!admin.permitido(req.remoteAddress(), req.headers()))
            return aHttp(fallo(403, "admin"));
        const auto cuerpo = objetoJson(req.body());
        if (!cuerpo)
            return aHttp(fallo(400, "json"));
        QString robot;
        // A reply from elegir() ends the request here; otherwise `robot` goes on to
        // anotarPorVoz().
        if (auto r = admin.elegir(cuerpo->value(QStringLiteral("robot")), robot))
            return aHttp(*r);
        return aHttp(f.anotarPorVoz(robot, *cuerpo));
    });
}
