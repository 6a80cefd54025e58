/*
 * Sends one calendar event to the service as a reminder. `subir` posts the body that `cuerpo`
 * builds, and `cuerpo` embeds the key from `clave`. That key depends only on the event's id, start
 * and title, so nothing has to be remembered between tries.
 */
#include "planner/subida_local.h"

#include "link/moxel_http.h"
#include "utils/registro.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;

namespace subida_local {

QString clave(const CalendarEvent &e)
{
    // The line breaks keep the fields apart: id "a1" with start 23 and id "a" with start 123 would
    // otherwise both hash "a123". Changing the order, the separators or the length changes every
    // key, and a repeated upload would then look like a new reminder.
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(e.id.toUtf8());
    h.addData(QByteArrayView("\n"));
    h.addData(QByteArray::number(e.start.toSecsSinceEpoch()));
    h.addData(QByteArrayView("\n"));
    h.addData(e.title.toUtf8());
    return u"pc-"_s + QString::fromLatin1(h.result().toHex().left(24));
}

QByteArray cuerpo(const QString &device, const CalendarEvent &e)
{
    // Members in the documented order (QJsonObject would sort them); the key goes last.
    const QList<std::pair<QString, QJsonValue>> miembros{{u"device"_s, device},
                                                         {u"tipo"_s, u"recordatorio"_s},
                                                         {u"titulo"_s, e.title},
                                                         {u"at_s"_s, e.start.toSecsSinceEpoch()},
                                                         {u"recurrencia"_s, QString()},
                                                         {u"dias"_s, QString()},
                                                         {u"leads"_s, QString()},
                                                         {u"cat"_s, u"general"_s},
                                                         {u"horas"_s, QString()},
                                                         {u"dia_completo"_s, false},
                                                         {u"id"_s, clave(e)}};
    QByteArray r = "{";
    // Each array is written as ["text"]; chopped(1) and mid(1) take off the brackets and leave the
    // escaped value. The size test skips the comma while `r` holds only the opening brace.
    for (const auto &[nombre, valor] : miembros) {
        if (r.size() > 1)
            r += ',';
        // A one-element array writes each part with the library's own escaping.
        r += QJsonDocument(QJsonArray{nombre}).toJson(QJsonDocument::Compact).chopped(1).mid(1) + ':'
            + QJsonDocument(QJsonArray{valor}).toJson(QJsonDocument::Compact).chopped(1).mid(1);
    }
    return r + '}';
}

// `device` and `e` are taken by value so that they live in the coroutine while it is suspended;
// `reloj` is a reference and must outlive the request.
QCoro::Task<bool> subir(QString device, CalendarEvent e, Reloj &reloj)
{
    const moxel_http::Cabeceras cabeceras{{"Content-Type", "application/json"}};
    const QByteArray datos = cuerpo(device, e);
    const auto r = co_await moxel_http::post(QUrl(moxel_http::servicioBase() + u"/reminders"_s), cabeceras, datos,
                                             moxel_http::kPlazo, &reloj);
    if (r.fallo())
        qCDebug(lcPlanner).noquote() << u"moxel_controller: create reminder "_s + r.error;
    else if (r.status != 200)
        qCDebug(lcPlanner).noquote() << u"moxel_controller: create reminder HTTP "_s + QString::number(r.status);
    // The status alone decides: even a 201 or a 204 gives false.
    co_return r.status == 200;
}

} // namespace subida_local
