/*
 * Turns an action name and a JSON argument object into one coroutine call and hands back the
 * answer for the robot. The constructor copies the ports into three helper groups (opening,
 * system, mail), so a port changed in `_p` later would not reach them. `puertosDe` builds those
 * ports as lambdas that borrow the real services by reference, so the services must outlive them
 * and every call in flight. `ejecutar` picks the handler by name; the two panel actions only emit
 * a signal and answer with `silencio`.
 */
#include "agent/pc_actions.h"

#include "agent/pc_organizer.h"
#include "mail/correo_web.h"
#include "mail/mail_service.h"
#include "utils/json_valor.h"
#include "workspace/workspace_service.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;

namespace {

// Counted in UTF-16 units and inclusive: a query of 500 still passes, one of 501 is answered with
// `noEntendi`.
constexpr qsizetype kConsultaMaxima = 500;

// An argument as text: missing or null is "", anything else in its text form.
QString argumento(const QJsonObject &args, const QString &clave)
{
    // A missing key gives an undefined value, which is neither object nor array and so falls
    // through to the plain text conversion. Nested values become compact JSON text: { "a": 1 }
    // arrives as {"a":1}.
    const QJsonValue v = args.value(clave);
    if (v.isObject())
        return QString::fromUtf8(QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact));
    if (v.isArray())
        return QString::fromUtf8(QJsonDocument(v.toArray()).toJson(QJsonDocument::Compact));
    return json_valor::texto(v);
}

} // namespace

PcActions::PcActions(PuertosPc puertos, QObject *parent) : QObject(parent), _p(std::move(puertos))
{
    // `puertos` has already been moved into `_p`, so the groups must be filled from `_p`. The
    // `mostrar` callback captures `this`, which ties the group to this very object.
    _abrir = AccionesAbrir{
        .buscarEnWorkspace = _p.buscarEnWorkspace,
        .buscarTolerante = _p.buscarTolerante,
        .abrirRuta = _p.abrirRuta,
        .abrirUrl = _p.abrirUrl,
        .entorno = _p.entorno,
        .existeCarpeta = _p.existeCarpeta,
        .runner = _p.runner,
        .plataforma = _p.plataforma,
        .entornoLinux = _p.entornoLinux,
        .aplicacionesWindows = _p.aplicacionesWindows,
        .ajustes = _p.ajustes,
        .mostrar = [this](const QList<WsFile> &archivos,
                          const QString &q) { Q_EMIT resultadosEncontrados(archivos, q); },
    };
    _sistema = AccionesSistema{
        .canal = _p.canal,
        .confirmarApagado = _p.confirmarApagado,
        .runner = _p.runner,
        .plataforma = _p.plataforma,
        .entornoLinux = _p.entornoLinux,
    };
    _correo = AccionesCorreo{.abrirCorreo = _p.abrirCorreo, .buscarContacto = _p.buscarContacto};
}

// `ajustes` is passed on without taking ownership. Ports not set here keep the defaults of the
// struct; `confirmarApagado` has none and stays empty unless the caller fills it in.
PuertosPc PcActions::puertosDe(WorkspaceService &ws, CorreoWeb &correo, MailService &mail, PcOrganizer &organizador,
                               QSettings *ajustes)
{
    PuertosPc p;
    p.buscarEnWorkspace = [&ws](QString q) { return ws.busqueda().buscar(q, WsScope::Workspace); };
    p.buscarTolerante = [&ws](QString q, std::function<bool(const WsFile &)> sirve) {
        return ws.busqueda().buscarTolerante(q, std::move(sirve));
    };
    p.abrirRuta = [&ws](QString ruta) { return ws.abrirRuta(std::move(ruta)); };
    p.canal = [&ws](QString metodo, QVariantMap args) {
        return ws.canal().invocar(std::move(metodo), std::move(args));
    };
    p.abrirUrl = CorreoWeb::abrirUrlReal();
    // The captures of a coroutine lambda live in the lambda, not in the coroutine frame, so the
    // std::function holding it must stay alive until the task ends. The parameters are taken by
    // value so that they do live in the frame.
    p.abrirCorreo = [&correo, &mail](QString asunto, QString cuerpo, QStringList para) -> QCoro::Task<bool> {
        // On Linux the desktop's mail program takes the same path as a file sent by mail
        // (xdg-email), so a desktop with none set answers "no pude" instead of nothing.
        if (mail.plataforma() == Plataforma::Linux && correo.proveedor() == ProveedorCorreo::Sistema) {
            auto borrador = mail.redactar(QStringList(), asunto, cuerpo, QString(), false, para);
            // The draft reports its failure, not its success: an empty optional means it went
            // well, hence the negation below.
            const std::optional<MailNoDisponible> fallo = co_await borrador;
            co_return !fallo;
        }
        auto web = correo.abrir(asunto, cuerpo, para);
        co_return co_await web;
    };
    p.buscarContacto = [&mail](QString nombre) -> QCoro::Task<std::optional<QString>> {
        const auto r = co_await mail.buscarContacto(nombre);
        if (r.ok())
            co_return r.valor;
        co_return QString(); // Outlook missing or silent: the mail opens without recipient
    };
    p.ordenar = [&organizador](QString carpeta) { return organizador.ordenar(carpeta); };
    p.existeCarpeta = [](QString ruta) { return QDir(ruta).exists(); };
    p.ajustes = ajustes;
    return p;
}

// `args` is taken by value, so it sits in the coroutine frame and the lambda's reference to it
// holds across the awaits. Names must match exactly. Nothing is caught here: what a handler
// throws, such as the bad "opciones" of `elegirBorrar`, goes on to whoever awaits.
QCoro::Task<PcResultado> PcActions::ejecutar(QString accion, QJsonObject args)
{
    const auto a = [&args](const char *clave) { return argumento(args, QString::fromLatin1(clave)); };
    // Nobody says five hundred characters of a file's name; such a query is noise.
    if ((accion == u"buscar_archivo" || accion == u"abrir") && a("q").size() > kConsultaMaxima)
        co_return PcResultado::noEntendi();
    if (accion == u"buscar_archivo")
        co_return co_await _abrir.buscar(a("q"));
    if (accion == u"abrir")
        co_return co_await _abrir.abrir(a("q"), a("tipo"));
    if (accion == u"musica")
        co_return co_await _sistema.musica(a("que"));
    if (accion == u"abrir_url")
        co_return co_await _abrir.abrirDireccion(a("url"), a("titulo"));
    if (accion == u"sistema")
        co_return co_await _sistema.sistema(a("que"));
    if (accion == u"ordenar") {
        // Calling an empty std::function throws, and an object built with the default ports has no
        // `ordenar`.
        if (!_p.ordenar)
            co_return PcResultado::noPude();
        co_return co_await _p.ordenar(a("carpeta"));
    }
    if (accion == u"abrir_pantalla")
        co_return co_await abrirPantalla(args);
    if (accion == u"elegir_borrar")
        co_return co_await elegirBorrar(args);
    if (accion == u"correo")
        co_return co_await _correo.correoA(a("para"), a("asunto"), a("cuerpo"));
    // "whatsapp" is not available on this PC; nothing is sent.
    co_return PcResultado::noPude();
}

QCoro::Task<PcResultado> PcActions::abrirPantalla(QJsonObject args)
{
    const QString pantalla = argumento(args, u"pantalla"_s);
    if (!pantalla.isEmpty()) {
        try {
            // Directly connected listeners run inside this statement, before the answer is
            // returned. The map holds all the arguments, "pantalla" included.
            Q_EMIT pantallaPedida(pantalla, args.toVariantMap());
        } catch (...) {
            // Bringing the window forward is best effort; the robot still hears "done".
        }
    }
    co_return PcResultado::silencio();
}

QCoro::Task<PcResultado> PcActions::elegirBorrar(QJsonObject args)
{
    // A missing or null "opciones" counts as an empty list; any other value that is not an array
    // is a malformed command and throws.
    const QJsonValue opciones = args.value(u"opciones"_s);
    if (!opciones.isUndefined() && !opciones.isNull() && !opciones.isArray())
        throw std::invalid_argument("\"opciones\" no es una lista");
    QList<QVariantMap> mapas;
    // Entries that are not objects are dropped one by one: [1, {"id": 7}] yields a single map.
    for (const QJsonValue &o : opciones.toArray()) {
        if (o.isObject())
            mapas.append(o.toObject().toVariantMap());
    }
    // With nothing left to choose from, the signal is not emitted and the answer is the same.
    if (!mapas.isEmpty()) {
        try {
            Q_EMIT borrarPedido(argumento(args, u"titulo"_s), mapas);
        } catch (...) {
            // The chooser failing to show changes nothing on the service's side.
        }
    }
    co_return PcResultado::silencio();
}
