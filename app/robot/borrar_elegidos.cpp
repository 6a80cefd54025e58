/*
 * Posts the chosen ids as compact JSON to the service and turns the outcome into one text for the
 * user. Empty text means success, so each failure path has to end in a non-empty one. Transport
 * and parsing details go only to the log, while an error the service words itself is shown as it
 * came.
 */
#include "robot/borrar_elegidos.h"

#include "link/moxel_http.h"
#include "utils/registro.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

using namespace Qt::Literals::StringLiterals;

namespace {

QString noPude() { return u"No pude borrarlo."_s; }

QByteArray cuerpoBorrar(const QString &device, const QStringList &ids)
{
    const QJsonObject o{{u"device"_s, device}, {u"ids"_s, QJsonArray::fromStringList(ids)}};
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

void registrar(const QString &error) { qCDebug(lcRobot).noquote() << u"moxel_controller: borrar elegidos "_s + error; }

// What the service's answer means for the user: empty when it deleted them.
QString respuestaDe(const QByteArray &cuerpo)
{
    QJsonParseError e{};
    const QJsonDocument doc = QJsonDocument::fromJson(cuerpo, &e);
    if (e.error != QJsonParseError::NoError || !doc.isObject()) {
        registrar(e.error != QJsonParseError::NoError ? e.errorString() : u"la respuesta no es un objeto"_s);
        return noPude();
    }
    const QJsonObject o = doc.object();
    // Only a literal true counts as success; 1 or "true" falls through to the error text.
    if (o.value(u"ok"_s) == QJsonValue(true))
        return {};
    // An empty error must not read as success.
    const QString error = o.value(u"error"_s).toVariant().toString();
    return error.isEmpty() ? noPude() : error;
}

} // namespace

QCoro::Task<QString> pedirBorrado(QString device, QStringList ids)
{
    if (device.isEmpty() || ids.isEmpty())
        co_return u"No hay Moxel conectado."_s;
    const moxel_http::Cabeceras cabeceras{{"Content-Type", "application/json"}};
    const moxel_http::Respuesta r = co_await moxel_http::post(QUrl(moxel_http::servicioBase() + u"/borrar/elegido"_s),
                                                              cabeceras, cuerpoBorrar(device, ids));
    // A transport failure is only logged here; the status check below decides what the user reads,
    // and any code but 200 leaves the body unread.
    if (r.fallo())
        registrar(r.error);
    if (r.status != 200)
        co_return noPude();
    co_return respuestaDe(r.cuerpo);
}
