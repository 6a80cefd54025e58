/*
 * Downloads one file to disk and offers the checks on its digest. descargar() suspends while the
 * reply's signals and three clock limits act on a Marcha kept in its frame; whichever fails first
 * records its reason and aborts the reply, which wakes the coroutine. It then writes what is left,
 * settles the result and detaches the handlers before the frame they refer to goes away. sha256()
 * reads the finished file back, and esDigestoValido() tests the shape of a digest before anything
 * is compared with it.
 */
#include "desktop/actualizador_descarga.h"

#include "link/moxel_http.h"

#include <QCryptographicHash>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <algorithm>

#include <qcoronetworkreply.h>

using namespace Qt::Literals::StringLiterals;

namespace actualizador {
namespace {

// What the reply's handlers learn while the coroutine waits for it to finish.
struct Marcha
{
    QNetworkReply *respuesta = nullptr;
    QFile *archivo = nullptr;
    QString error;
    bool cabeceras = false;

    // Keeps the first reason, so a later failure cannot hide the one that ended the download.
    void fallar(const QString &motivo)
    {
        // Set before aborting: the abort finishes the reply and resumes the waiting coroutine.
        if (error.isEmpty())
            error = motivo;
        respuesta->abort();
    }

    // Reads as 0 while no status line has arrived, since the missing attribute converts to 0.
    [[nodiscard]] int status() const { return respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); }

    void escribir()
    {
        // The body of an error page or a redirect must not reach the installer's file.
        if (status() != 200)
            return;
        const QByteArray trozo = respuesta->readAll();
        // A failed write returns -1 and a short one fewer bytes, so both differ from the size. An
        // empty chunk gives 0 on both sides and passes.
        if (archivo->write(trozo) != trozo.size())
            fallar(u"no pude escribir "_s + archivo->fileName() + u": "_s + archivo->errorString());
    }
};

bool mismoOrigen(const QUrl &a, const QUrl &b)
{
    // An omitted port counts as the scheme's default, so https with no port equals https with 443.
    // The schemes must match too, which refuses a redirect from https to http.
    const auto puerto = [](const QUrl &u) { return u.port(u.scheme() == u"https" ? 443 : 80); };
    return a.isValid() && a.scheme() == b.scheme() && !a.host().isEmpty()
        && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 && puerto(a) == puerto(b);
}

} // namespace

QCoro::Task<Descarga> descargar(QUrl url, QString ruta, Reloj &reloj, Plazos plazos)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        co_return Descarga{0, u"no pude escribir "_s + ruta + u": "_s + archivo.errorString()};

    // A client of its own, so that closing it cannot disturb the service client's requests.
    auto *red = new QNetworkAccessManager();
    // The reply has to survive its own finish, because its status and error are read after the
    // wait. It goes away with the client, its parent.
    red->setAutoDeleteReplies(false);
    QNetworkRequest pedido(url);
    pedido.setMaximumRedirectsAllowed(5);
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    Marcha m{red->get(pedido), &archivo, {}, false};
    // The installer is only trusted from the service: a redirect elsewhere could hand over
    // any program, so it ends the download like a bad answer.
    const QUrl servicio(moxel_http::servicioBase());
    QObject::connect(m.respuesta, &QNetworkReply::redirected, m.respuesta, [&m, servicio](const QUrl &destino) {
        // A redirect may carry a relative target, so it is resolved against the current address
        // before the origins are compared.
        const QUrl absoluto = m.respuesta->url().resolved(destino);
        if (mismoOrigen(absoluto, servicio))
            Q_EMIT m.respuesta->redirectAllowed();
        else
            m.fallar(u"redirección fuera del servicio: "_s + absoluto.toDisplayString(QUrl::RemoveUserInfo).left(200));
    });

    const Reloj::Id conectar = reloj.despues(plazos.conectar, m.respuesta, [&m, plazos] {
        m.fallar(u"no pude conectar en %1 s"_s.arg(plazos.conectar.count() / 1000));
    });
    const Reloj::Id respuesta = reloj.despues(plazos.respuesta, m.respuesta, [&m, plazos] {
        m.fallar(u"no hubo respuesta en %1 s"_s.arg(plazos.respuesta.count() / 1000));
    });
    Reloj::Id cuerpo = 0;
    QObject::connect(m.respuesta, &QNetworkReply::requestSent, m.respuesta,
                     [&reloj, conectar] { reloj.cancelar(conectar); });
    QObject::connect(m.respuesta, &QNetworkReply::metaDataChanged, m.respuesta, [&] {
        // This signal can come more than once; only the first starts the body limit, so later ones
        // cannot extend it.
        if (m.cabeceras)
            return;
        m.cabeceras = true;
        reloj.cancelar(conectar);
        reloj.cancelar(respuesta);
        cuerpo = reloj.despues(plazos.cuerpo, m.respuesta, [&m, plazos] {
            m.fallar(u"la descarga no terminó en %1 s"_s.arg(plazos.cuerpo.count() / 1000));
        });
    });
    QObject::connect(m.respuesta, &QNetworkReply::readyRead, m.respuesta, [&m] { m.escribir(); });

    // Resumes when the reply finishes, whether by itself or through the abort in fallar().
    co_await m.respuesta;
    reloj.cancelar(conectar);
    reloj.cancelar(respuesta);
    reloj.cancelar(cuerpo);
    // Takes the bytes still buffered when the reply finished.
    if (m.error.isEmpty())
        m.escribir();

    Descarga d{m.status(), m.error};
    // A 404 also sets a network error, but it is an answer: it leaves with status 404 and no error
    // text. A connection lost in the middle of a 200 is a failure and gets the text.
    if (d.error.isEmpty() && m.respuesta->error() != QNetworkReply::NoError && (d.status == 0 || d.status == 200))
        d.error = m.respuesta->errorString();
    // QFile buffers its writes, so a full disk may only show up at this flush.
    if (d.error.isEmpty() && !archivo.flush())
        d.error = u"no pude escribir "_s + ruta + u": "_s + archivo.errorString();
    archivo.close();
    // Keeps error and status exclusive: a download with an error text reports status 0, even if a
    // 200 had arrived.
    if (!d.error.isEmpty())
        d.status = 0;

    // The reply may still be inside the signal that resumed this coroutine.
    QObject::disconnect(m.respuesta, nullptr, nullptr, nullptr);
    m.respuesta->abort();
    red->deleteLater();
    co_return d;
}

std::optional<QString> sha256(const QString &ruta, QString *error)
{
    QFile archivo(ruta);
    QCryptographicHash digesto(QCryptographicHash::Sha256);
    if (!archivo.open(QIODevice::ReadOnly) || !digesto.addData(&archivo)) {
        if (error)
            *error = u"no pude leer "_s + ruta + u": "_s + archivo.errorString();
        return std::nullopt;
    }
    return QString::fromLatin1(digesto.result().toHex());
}

bool esDigestoValido(const QString &digesto)
{
    if (digesto.size() != 64)
        return false;
    return std::all_of(digesto.cbegin(), digesto.cend(), [](QChar c) {
        // Plain ASCII ranges, because QChar's own digit test also accepts the digits of other
        // scripts.
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    });
}

} // namespace actualizador
