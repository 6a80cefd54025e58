/*
 * Reads and unlinks a robot's calendar accounts over HTTP and builds the URL of the page that
 * starts linking. The requests are coroutines that turn a failure into an empty list or false, so
 * a caller cannot tell a failed read from a robot without accounts. Parsing and form encoding are
 * plain functions that need no network.
 */
#include "integrations/gcal_link_service.h"

#include "link/moxel_http.h"
#include "utils/registro.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace GCalLinkService {

QStringList leerCuentas(const QByteArray &cuerpo)
{
    QJsonParseError e{};
    const QJsonDocument doc = QJsonDocument::fromJson(cuerpo, &e);
    QStringList r;
    if (e.error != QJsonParseError::NoError || !doc.isObject())
        return r;
    // A missing "accounts", or one that is not an array, becomes an empty array here and gives an
    // empty result.
    const QJsonArray lista = doc.object().value(u"accounts"_s).toArray();
    for (const QJsonValue v : lista) {
        // Unusable entries are skipped without losing the rest: ["a", 5, ""] gives just "a".
        if (v.isString() && !v.toString().isEmpty())
            r << v.toString();
    }
    return r;
}

QByteArray formulario(const QString &device, const QString &email)
{
    // For example, "+" is sent as %2B and "@" as %40.
    return "device=" + QUrl::toPercentEncoding(device) + "&email=" + QUrl::toPercentEncoding(email);
}

QCoro::Task<QStringList> accounts(QString device, QString prov)
{
    moxel_http::ParesConsulta extra;
    if (!prov.isEmpty())
        extra.append({u"prov"_s, prov});
    const auto r = co_await moxel_http::get(moxel_http::urlDelRobot(u"/gcal/accounts"_s, device, extra));
    if (r.fallo()) {
        qCDebug(lcIntegraciones).noquote() << u"gcal: no pude leer las cuentas: "_s + r.error;
        co_return QStringList{};
    }
    co_return r.status == 200 ? leerCuentas(r.cuerpo) : QStringList{};
}

QCoro::Task<bool> unlinkAccount(QString device, QString email)
{
    const QByteArray cuerpo = formulario(device, email);
    const moxel_http::Cabeceras cabeceras{{"Content-Type", "application/x-www-form-urlencoded"}};
    const auto r = co_await moxel_http::post(QUrl(moxel_http::servicioBase() + u"/gcal/unlink"_s), cabeceras, cuerpo);
    if (r.fallo())
        qCDebug(lcIntegraciones).noquote() << u"gcal: no pude desconectar la cuenta: "_s + r.error;
    co_return r.status == 200;
}

QUrl urlInicio(const QString &ruta, const QString &device, const std::optional<QString> &token)
{
    QString texto =
        moxel_http::servicioBase() + ruta + u"?device="_s + QString::fromLatin1(QUrl::toPercentEncoding(device));
    if (token)
        texto += u"&t="_s + QString::fromLatin1(QUrl::toPercentEncoding(*token));
    // The values are already percent-encoded, so strict parsing is used: a malformed text gives an
    // invalid URL and is not silently repaired.
    return QUrl(texto, QUrl::StrictMode);
}

} // namespace GCalLinkService
