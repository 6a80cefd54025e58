/*
 * Sends HTTP requests and decides which of them carry the link token. The settings in force and
 * the host set derived from them live in one process-wide Estado: configurar() replaces the
 * settings and marks the set stale, and hosts() rebuilds it at its next use. get() and post() wait
 * in llaveLista(), add the bearer header through conLlave() and hand over to enviar(), which looks
 * after the reply, the deadline and the size limit. The device-scoped helpers build on those two
 * and reduce the outcome to a document or a bool.
 */
#include "link/moxel_http.h"

#include "link/vinculo.h"
#include "utils/registro.h"
#include "utils/reloj.h"

#include <QHostAddress>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSet>
#include <QSettings>

#include <qcoronetworkreply.h>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

#ifndef MOXEL_SERVICIO_BASE_DEFECTO
#define MOXEL_SERVICIO_BASE_DEFECTO "https://servicio.moxel.app"
#endif
#ifndef MOXEL_HOST_EXTRA_DEFECTO
#define MOXEL_HOST_EXTRA_DEFECTO ""
#endif

namespace moxel_http {
namespace {

// `hosts` is a cache computed from `ajustes` and holds good while `hostsListos` is true; code that
// changes `ajustes` must clear the flag.
struct Estado
{
    Ajustes ajustes{QStringLiteral(MOXEL_SERVICIO_BASE_DEFECTO), QStringLiteral(MOXEL_HOST_EXTRA_DEFECTO)};
    QSet<QString> hosts;
    bool hostsListos = false;
};

Estado &estado()
{
    // Built on first use, so the build defaults apply until configurar() is called.
    static Estado e;
    return e;
}

const QSet<QString> &hosts()
{
    Estado &e = estado();
    if (!e.hostsListos) {
        e.hosts.clear();
        const QString propio = QUrl(e.ajustes.servicioBase).host().toLower();
        if (!propio.isEmpty())
            e.hosts.insert(propio);
        // Only a numeric IPv4 address may stand in for the service; a name here would
        // let DNS decide who receives the token.
        QHostAddress extra;
        // An empty setting fails setAddress() and adds nothing. The set stores the address as
        // QHostAddress spells it, not as the setting was written.
        if (extra.setAddress(e.ajustes.hostConocidoExtra) && extra.protocol() == QHostAddress::IPv4Protocol)
            e.hosts.insert(extra.toString());
        e.hostsListos = true;
    }
    return e.hosts;
}

QString sinBarraFinal(QString base)
{
    base = base.trimmed();
    // A loop, so that "host//" also becomes "host"; the routes appended later bring their own
    // leading slash.
    while (base.endsWith(u'/'))
        base.chop(1);
    return base;
}

// The first source with a value that is not blank wins: environment, then file, then default. A
// variable set to spaces counts as unset, and a null `archivo` skips the file.
QString elegir(const char *variable, const QSettings *archivo, const QString &clave, const QString &defecto)
{
    const QString entorno = qEnvironmentVariable(variable).trimmed();
    if (!entorno.isEmpty())
        return entorno;
    if (archivo) {
        const QString guardado = archivo->value(clave).toString().trimmed();
        if (!guardado.isEmpty())
            return guardado;
    }
    return defecto;
}

} // namespace

Ajustes leerAjustes(const QSettings *archivo)
{
    // This computes the settings without applying them; they take effect when passed to
    // configurar().
    return {sinBarraFinal(
                elegir("MOXEL_SERVICIO_BASE", archivo, u"servicioBase"_s, QStringLiteral(MOXEL_SERVICIO_BASE_DEFECTO))),
            elegir("MOXEL_HOST_EXTRA", archivo, u"hostConocidoExtra"_s, QStringLiteral(MOXEL_HOST_EXTRA_DEFECTO))};
}

void configurar(const Ajustes &ajustes)
{
    estado().ajustes = {sinBarraFinal(ajustes.servicioBase), ajustes.hostConocidoExtra.trimmed()};
    estado().hostsListos = false;
}

QString servicioBase() { return estado().ajustes.servicioBase; }
QString hostConocidoExtra() { return estado().ajustes.hostConocidoExtra; }

bool esServerMoxel(const QUrl &uri)
{
    const QString host = uri.host().toLower();
    // The match is on the whole host name, so a subdomain of a known host is not a known host.
    return !host.isEmpty() && hosts().contains(host);
}

std::optional<Cabeceras> conLlave(const QUrl &uri, const std::optional<Cabeceras> &cabeceras)
{
    // For a foreign host, as for a missing token below, the caller's headers come back unchanged,
    // a null optional included.
    if (!esServerMoxel(uri))
        return cabeceras;
    const QString llaves = Vinculo::i().cabecera();
    if (llaves.isEmpty())
        return cabeceras;
    Cabeceras nuevas = cabeceras.value_or(Cabeceras{});
    // Map keys compare byte by byte, so a caller's "authorization" would stay beside the
    // "Authorization" inserted below. Erasing every spelling first leaves one such header, the
    // link token's.
    for (auto it = nuevas.begin(); it != nuevas.end();) {
        if (it.key().compare("authorization", Qt::CaseInsensitive) == 0)
            it = nuevas.erase(it);
        else
            ++it;
    }
    nuevas.insert("Authorization", "Bearer " + llaves.toUtf8());
    return nuevas;
}

QCoro::Task<> llaveLista(QUrl uri)
{
    if (esServerMoxel(uri))
        co_await Vinculo::i().cuandoListo();
}

QNetworkAccessManager &red()
{
    static QNetworkAccessManager *manager = [] {
        auto *m = new QNetworkAccessManager();
        // Replies must outlive their finished signal: enviar() reads status and body after that
        // and deletes the reply itself.
        m->setAutoDeleteReplies(false);
        return m;
    }();
    return *manager;
}

QCoro::Task<Respuesta> enviar(QNetworkRequest pedido, QByteArray verbo, QByteArray cuerpo,
                              std::chrono::milliseconds plazo, qint64 maximo, Reloj *reloj)
{
    // A redirect is returned as an answer with its 3xx status instead of being followed, so the
    // request's headers do not travel on to the host it names.
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Owned here; deleted later so that a late signal from it finds it still alive.
    QNetworkReply *respuesta = red().sendCustomRequest(pedido, verbo, cuerpo);
    bool vencido = false;
    bool grande = false;
    // A body this big is no answer of ours; stop before it fills the memory.
    QObject::connect(respuesta, &QNetworkReply::downloadProgress, respuesta,
                     [&grande, respuesta, maximo](qint64 recibidos, qint64 total) {
                         // `total` is -1 while the length is unknown, and then the bytes received
                         // decide; a declared length over the limit stops the transfer early. With
                         // the default limit 8388608 bytes pass and 8388609 do not.
                         if (grande || std::max(recibidos, total) <= maximo)
                             return;
                         grande = true;
                         respuesta->abort();
                     });
    Reloj &plazos = reloj ? *reloj : Reloj::real();
    // Aborting finishes the reply, which resumes the co_await below; `vencido` then tells the
    // deadline apart from other failures.
    const Reloj::Id vence = plazos.despues(plazo, respuesta, [&vencido, respuesta] {
        vencido = true;
        respuesta->abort();
    });
    co_await respuesta;
    // Cancelled as soon as the reply has ended, because the callback writes to a local of this
    // coroutine.
    plazos.cancelar(vence);

    respuesta->deleteLater();
    Respuesta r;
    // Without an HTTP answer the attribute is an invalid QVariant, and toInt() turns it into 0.
    r.status = respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    r.cuerpo = respuesta->readAll();
    r.tipoContenido = respuesta->rawHeader("Content-Type");
    if (vencido) {
        // The whole Respuesta is replaced, since an aborted reply may already hold a status and
        // part of a body that would pass for an answer.
        r = Respuesta{0, {}, u"timeout after %1 ms"_s.arg(plazo.count())};
    } else if (grande || r.cuerpo.size() > maximo) {
        r = Respuesta{0, {}, u"answer larger than %1 bytes"_s.arg(maximo)};
        qCWarning(lcLink).noquote() << u"moxel_http: "_s + r.error + u" from "_s + pedido.url().path();
    } else if (r.status == 0) {
        // Filled in only when there is no status. A 404 is also an error to QNetworkReply, but
        // here it is an answer, with `error` empty, and the caller judges its status.
        r.error = respuesta->errorString();
    }
    co_return r;
}

namespace {
Cabeceras cabecerasJson() { return {{"Content-Type", "application/json"}}; }

QNetworkRequest pedidoCon(const QUrl &uri, const std::optional<Cabeceras> &cabeceras)
{
    QNetworkRequest pedido(uri);
    if (cabeceras) {
        for (auto it = cabeceras->cbegin(); it != cabeceras->cend(); ++it)
            pedido.setRawHeader(it.key(), it.value());
    }
    return pedido;
}
} // namespace

QCoro::Task<Respuesta> get(QUrl uri, std::chrono::milliseconds plazo)
{
    // This wait has to precede conLlave(), which would otherwise find no token during start-up and
    // send the request without one.
    co_await llaveLista(uri);
    const QByteArray verbo("GET");
    co_return co_await enviar(pedidoCon(uri, conLlave(uri, std::nullopt)), verbo, {}, plazo);
}

QCoro::Task<Respuesta> post(QUrl uri, Cabeceras cabeceras, QByteArray cuerpo, std::chrono::milliseconds plazo,
                            Reloj *reloj)
{
    co_await llaveLista(uri);
    const QByteArray verbo("POST");
    co_return co_await enviar(pedidoCon(uri, conLlave(uri, cabeceras)), verbo, cuerpo, plazo, kCuerpoMaximo, reloj);
}

QUrl urlDelRobot(const QString &ruta, const QString &id, const ParesConsulta &extra)
{
    // Valid robot ids need no escaping; encoding anyway keeps a hostile id from adding
    // query members or changing the path.
    QString texto = servicioBase() + ruta + u"?device="_s + QString::fromLatin1(QUrl::toPercentEncoding(id));
    // A pair ("k", "1&2") is appended as "&k=1%262", so the ampersand in the value does not start
    // another member.
    for (const auto &[clave, valor] : extra)
        texto += u'&' + QString::fromLatin1(QUrl::toPercentEncoding(clave)) + u'='
            + QString::fromLatin1(QUrl::toPercentEncoding(valor));
    // StrictMode yields an invalid URL for malformed text instead of trying to repair it.
    return QUrl(texto, QUrl::StrictMode);
}

QCoro::Task<std::optional<QJsonDocument>> leerDelRobot(QString ruta, QString id, ParesConsulta extra, QString frase,
                                                       std::chrono::milliseconds plazo)
{
    if (id.isEmpty())
        co_return std::nullopt;
    const Respuesta r = co_await get(urlDelRobot(ruta, id, extra), plazo);
    if (r.fallo()) {
        qCDebug(lcLink).noquote() << "moxel_controller: " + frase + r.error;
        co_return std::nullopt;
    }
    if (r.status != 200)
        co_return std::nullopt;
    QJsonParseError error{};
    QJsonDocument doc = QJsonDocument::fromJson(r.cuerpo, &error);
    // An empty body is a parse error too, so a 200 without content also ends as nullopt.
    if (error.error != QJsonParseError::NoError) {
        qCDebug(lcLink).noquote() << "moxel_controller: " + frase + error.errorString();
        co_return std::nullopt;
    }
    co_return doc;
}

QCoro::Task<bool> cambiarEnRobot(QString ruta, QString id, QJsonObject miembros, QString frase)
{
    if (id.isEmpty())
        co_return false;
    // insert() overwrites, so `id` prevails over a "device" member already in `miembros`.
    miembros.insert(u"device"_s, id);
    const Cabeceras cabeceras = cabecerasJson();
    const Respuesta r =
        co_await post(QUrl(servicioBase() + ruta), cabeceras, QJsonDocument(miembros).toJson(QJsonDocument::Compact));
    if (r.fallo()) {
        qCDebug(lcLink).noquote() << "moxel_controller: " + frase + r.error;
        co_return false;
    }
    // Another status gives false without a log line; the message above is for requests that got no
    // usable answer.
    co_return r.status == 200;
}

} // namespace moxel_http
