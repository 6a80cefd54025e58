// The streamed upload of moxel_http: a file goes out from disk, read as it is sent.
#include "link/moxel_http.h"

#include "utils/registro.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <qcoronetworkreply.h>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace moxel_http {

namespace {
constexpr auto kConexion = 15s;
constexpr auto kRespuesta = 300s;
} // namespace

QCoro::Task<Respuesta> subirArchivo(QUrl uri, QString ruta, Subida subida)
{
    auto *archivo = new QFile(ruta);
    if (!archivo->open(QIODevice::ReadOnly)) {
        const QString error = archivo->errorString();
        delete archivo;
        co_return Respuesta{0, {}, error};
    }
    const qint64 total = archivo->size();
    QNetworkRequest pedido(uri);
    pedido.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    const auto cabeceras = conLlave(uri, Cabeceras{{"Content-Type", "application/octet-stream"}});
    for (auto it = cabeceras->cbegin(); it != cabeceras->cend(); ++it)
        pedido.setRawHeader(it.key(), it.value());
    pedido.setHeader(QNetworkRequest::ContentLengthHeader, total);
    // A sending that stalls is cut off after the same 300 s without any progress.
    pedido.setTransferTimeout(int(std::chrono::milliseconds(kRespuesta).count()));
    QNetworkReply *respuesta = red().post(pedido, archivo);
    archivo->setParent(respuesta);

    QString motivo; // why the upload was cut short, if it was
    QTimer plazo;
    plazo.setSingleShot(true);
    QObject::connect(&plazo, &QTimer::timeout, respuesta, [&motivo, respuesta] {
        motivo = u"timeout"_s;
        respuesta->abort();
    });
    // Until the first byte leaves, the connection is being made; after the last one the
    // service has 300 s to answer, however long the sending took.
    plazo.start(kConexion);
    bool empezo = false;
    QObject::connect(respuesta, &QNetworkReply::uploadProgress, respuesta,
                     [&, respuesta](qint64 enviados, qint64 deTotal) {
                         if (subida.progreso)
                             subida.progreso(enviados, deTotal > 0 ? deTotal : total);
                         if (enviados > 0 && !empezo) {
                             empezo = true;
                             plazo.stop();
                         }
                         if (enviados >= total && deTotal >= 0)
                             plazo.start(kRespuesta);
                     });
    QPointer<QNetworkReply> vivo(respuesta);
    if (subida.alEmpezar)
        subida.alEmpezar([vivo, &motivo] {
            if (vivo && vivo->isRunning()) {
                motivo = u"cancelado"_s;
                vivo->abort();
            }
        });
    co_await respuesta;
    plazo.stop();
    respuesta->deleteLater();

    Respuesta r;
    r.status = respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // An aborted reply is closed: there is nothing to read.
    if (respuesta->isOpen())
        r.cuerpo = respuesta->read(kCuerpoMaximo);
    if (!motivo.isEmpty())
        r = Respuesta{0, {}, motivo};
    else if (r.status == 0)
        r.error = respuesta->errorString();
    co_return r;
}

} // namespace moxel_http
