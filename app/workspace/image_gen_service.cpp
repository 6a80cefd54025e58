#include "workspace/image_gen_service.h"

#include "link/moxel_http.h"
#include "utils/registro.h"

#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkRequest>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace {

std::optional<bool> g_disponible;
Reloj *g_reloj = nullptr;

QNetworkRequest pedido(const QString &ruta) { return QNetworkRequest(QUrl(moxel_http::servicioBase() + ruta)); }

// Decoded, not only recognised by its signature: a picture cut short would be written
// under a .png name that no viewer opens.
bool esPng(const QByteArray &bytes)
{
    return bytes.startsWith("\x89PNG\r\n\x1a\n") && !QImage::fromData(bytes, "PNG").isNull();
}

// Why a drawing did not come, in the user's words.
QString porQueNo(const moxel_http::Respuesta &r)
{
    if (r.fallo())
        return r.error.startsWith(u"timeout"_s)      ? kImagenTardo
            : r.error.startsWith(u"answer larger"_s) ? kImagenFallo
                                                     : kSinModeloImagen;
    switch (r.status) {
    case 502: return kImagenFallo;
    case 504: return kImagenTardo;
    case 503:
        return QJsonDocument::fromJson(r.cuerpo).object().value(u"error"_s).toString() == u"ocupado"_s
            ? kImagenOcupada
            : kSinModeloImagen;
    default: return kSinModeloImagen;
    }
}

} // namespace

QCoro::Task<bool> ImageGenService::disponible()
{
    if (g_disponible)
        co_return *g_disponible;
    auto salud =
        moxel_http::enviar(pedido(u"/ai/image/health"_s), "GET", {}, kPlazoSalud, moxel_http::kCuerpoMaximo, g_reloj);
    const moxel_http::Respuesta r = co_await salud;
    // A portal or proxy page answering 200 is not a model.
    const bool si = !r.fallo() && r.status == 200 && !r.tipoContenido.toLower().contains("text/html");
    g_disponible = si;
    co_return si;
}

QCoro::Task<DocGenerado> ImageGenService::generar(QString descripcion)
{
    QNetworkRequest p = pedido(u"/ai/image"_s);
    p.setRawHeader("Content-Type", "application/json");
    const QByteArray cuerpo =
        QJsonDocument(QJsonObject{{u"prompt"_s, descripcion}, {u"device"_s, QString()}}).toJson(QJsonDocument::Compact);
    auto envio = moxel_http::enviar(p, "POST", cuerpo, kPlazoImagen, kImagenMaxima, g_reloj);
    const moxel_http::Respuesta r = co_await envio;
    if (r.fallo() || r.status != 200) {
        qCDebug(lcWorkspace).noquote() << u"imagen: HTTP "_s + QString::number(r.status);
        co_return DocGenerado{{}, porQueNo(r)};
    }
    // Writing anything else under a .png name would leave a file no viewer opens.
    if (!esPng(r.cuerpo)) {
        qCDebug(lcWorkspace).noquote() << u"imagen: HTTP 200 sin PNG"_s;
        co_return DocGenerado{{}, kImagenFallo};
    }
    co_return DocGenerado{r.cuerpo, {}};
}

void ImageGenService::_olvidar() { g_disponible.reset(); }

void ImageGenService::_usarReloj(Reloj *reloj) { g_reloj = reloj; }
