/*
 * Connects HTTP paths to the ideas, mail and music objects. Ordinary routes pull the robot and
 * other fields from the query or JSON body and pass them on with the request headers, then aHttp
 * turns the Respuesta into an HTTP answer. The admin paths differ: they ask Admin::permitido first
 * and go through ordenPersonal, which settles the robot and picks the handler by "accion". A
 * single Personales is shared by the handlers.
 */
#include "rutas_personales.h"

#include "almacen/almacen.h"
#include "correo/correo_avisos.h"
#include "ideas/ideas.h"
#include "musica/musica_pedidos.h"
#include "ordenes/admin.h"
#include "vinculo/acceso_robot.h"
#include "vinculo/vinculacion.h"

#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponse>
#include <QJsonDocument>

#include <memory>

namespace {

using Metodo = QHttpServerRequest::Method;

QHttpServerResponse aHttp(const Respuesta &r)
{
    return QHttpServerResponse(r.cuerpo, static_cast<QHttpServerResponse::StatusCode>(r.estado));
}

// A missing key gives an empty string, so handlers can't tell it from an empty value. Percent
// codes are decoded: a%20b arrives as "a b".
QString consulta(const QHttpServerRequest &req, const char *clave)
{
    return req.query().queryItemValue(QString::fromLatin1(clave), QUrl::FullyDecoded);
}

// Broken JSON and valid JSON that isn't an object, such as [1], both come back as no value, and
// callers answer both with 400 "json".
std::optional<QJsonObject> objeto(const QByteArray &cuerpo)
{
    const QJsonDocument doc = QJsonDocument::fromJson(cuerpo);
    return doc.isObject() ? std::optional(doc.object()) : std::nullopt;
}

struct Personales
{
    Personales(Almacen &almacen, const Vinculacion &vinculacion)
        : acceso(almacen, vinculacion)
        , ideas(acceso)
        , correo(acceso)
        , musica(acceso)
    {}
    // Must stay the first member: members are built in declaration order, and the three below are
    // constructed from it.
    AccesoRobot acceso;
    Ideas ideas;
    CorreoAvisos correo;
    MusicaPedidos musica;
};

// {"robot"?, "accion", "args"}: "aviso" and "llega" on /admin/correo, "pide" on
// /admin/musica. Without "robot", the only robot.
Respuesta ordenPersonal(Personales &p, const Vinculacion &vinculacion, const QJsonObject &cuerpo)
{
    // A "robot" that isn't a string also reads as empty and so counts as not given.
    QString robot = cuerpo.value(QStringLiteral("robot")).toString();
    if (robot.isEmpty()) {
        const QStringList todos = p.acceso.robots();
        // No robots at all also lands here, with an empty list. Unlike Admin::elegir, this counts
        // the robots known to AccesoRobot, not the ones with a linked PC, so these orders don't
        // need a PC to be connected.
        if (todos.size() != 1)
            return fallo(400, "varios", QJsonObject{{QStringLiteral("robots"), QJsonArray::fromStringList(todos)}});
        robot = todos.first();
    }
    // The handlers get the id found here, not the text the caller typed.
    const auto encontrado = vinculacion.buscarRobot(robot);
    if (!encontrado)
        return fallo(404, "no_existe");
    const QString accion = cuerpo.value(QStringLiteral("accion")).toString();
    // Missing or mistyped "args" become an empty object; it is left to the handler to judge what
    // lacks.
    const QJsonObject args = cuerpo.value(QStringLiteral("args")).toObject();
    if (accion == QLatin1String("aviso"))
        return p.correo.crearAviso(*encontrado, args);
    if (accion == QLatin1String("llega"))
        return p.correo.llega(*encontrado, args);
    if (accion == QLatin1String("pide"))
        return p.musica.pide(*encontrado, args);
    return fallo(400, "accion");
}

} // namespace

// The admin handlers keep references to `vinculacion` and `admin`, so both must live as long as
// `http` can serve requests.
void registrarRutasPersonales(QHttpServer &http, Almacen &almacen, const Vinculacion &vinculacion, const Admin &admin)
{
    // Each handler holds a shared_ptr copy, which keeps the objects alive after this function
    // returns and for as long as a route remains.
    auto p = std::make_shared<Personales>(almacen, vinculacion);
    http.route("/notas", Metodo::Get, [p](const QHttpServerRequest &req) {
        return aHttp(p->ideas.listar(consulta(req, "device"), req.headers()));
    });
    http.route("/notas", Metodo::Post, [p](const QHttpServerRequest &req) {
        const auto o = objeto(req.body());
        return aHttp(o ? p->ideas.crear(*o, req.headers()) : fallo(400, "json"));
    });
    http.route("/notas/delete", Metodo::Post, [p](const QHttpServerRequest &req) {
        const auto o = objeto(req.body());
        return aHttp(o ? p->ideas.borrar(*o, req.headers()) : fallo(400, "json"));
    });
    // The mail calls name the robot and the item in the query.
    http.route("/correo/avisos", Metodo::Get, [p](const QHttpServerRequest &req) {
        return aHttp(p->correo.listar(consulta(req, "device"), req.headers()));
    });
    http.route("/correo/popup", Metodo::Get, [p](const QHttpServerRequest &req) {
        return aHttp(p->correo.popup(consulta(req, "device"), req.headers()));
    });
    http.route("/correo/avisos/visto", Metodo::Post, [p](const QHttpServerRequest &req) {
        return aHttp(
            p->correo.visto(consulta(req, "device"), consulta(req, "id"), consulta(req, "todos"), req.headers()));
    });
    http.route("/correo/avisos/cancelar", Metodo::Post, [p](const QHttpServerRequest &req) {
        return aHttp(p->correo.cancelar(consulta(req, "device"), consulta(req, "id"), req.headers()));
    });
    http.route("/correo/avisos/editar", Metodo::Post, [p](const QHttpServerRequest &req) {
        // The body goes on as raw bytes, without the objeto() check the /notas routes make, so
        // editar has to deal with malformed JSON.
        return aHttp(p->correo.editar(consulta(req, "device"), consulta(req, "id"), req.body(), req.headers()));
    });
    http.route("/musica/pendiente", Metodo::Get, [p](const QHttpServerRequest &req) {
        return aHttp(p->musica.pendiente(consulta(req, "device"), req.headers()));
    });
    for (const char *ruta : {"/admin/correo", "/admin/musica"}) {
        // Worked out once per path and copied into the handler, which therefore doesn't depend on
        // the loop variable.
        const bool deMusica = QByteArray(ruta).endsWith("musica");
        http.route(QString::fromLatin1(ruta), Metodo::Post,
                   [p, &vinculacion, &admin, deMusica](const QHttpServerRequest &req) {
                       // Comes before the body is parsed, so a caller without permission gets 403
                       // whatever was sent and learns nothing about its format.
                       if (!admin.permitido(req.remoteAddress(), req.headers()))
                           return aHttp(fallo(403, "admin"));
                       const auto o = objeto(req.body());
                       if (!o)
                           return aHttp(fallo(400, "json"));
                       // Each path takes only its own orders.
                       const bool pide = o->value(QStringLiteral("accion")) == QJsonValue(QStringLiteral("pide"));
                       // "pide" sent to /admin/correo gives true against false and is refused, as
                       // is "aviso" sent to /admin/musica. An unknown word on /admin/correo passes
                       // this test and gets the same 400 at the end of ordenPersonal.
                       if (pide != deMusica)
                           return aHttp(fallo(400, "accion"));
                       return aHttp(ordenPersonal(*p, vinculacion, *o));
                   });
    }
}
