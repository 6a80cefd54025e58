/*
 * Posts the user's choices to the service as detached coroutines, with one endpoint for
 * installing, one for removing and one for the app list. The public functions build the JSON
 * members and leave the sending to a shared helper, so their callers get no result.
 */
#include "integrations/espejo.h"

#include "link/moxel_http.h"
#include "utils/registro.h"
#include "utils/tarea.h"

#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace espejo {

namespace {

// The arguments are taken by value because the coroutine outlives the call that launched it;
// references could dangle after the first wait.
QCoro::Task<> enviar(QString ruta, QString robotId, QJsonObject miembros)
{
    const bool ok = co_await moxel_http::cambiarEnRobot(ruta, robotId, miembros, u"espejo "_s + ruta + u" "_s);
    if (!ok)
        qCDebug(lcIntegraciones).noquote() << u"integraciones: el servicio no guardó "_s + ruta;
}

} // namespace

void tienda(const QString &robotId, const QString &id, bool instalar)
{
    if (robotId.isEmpty())
        return;
    tarea::lanzar(enviar(instalar ? u"/store/instalar"_s : u"/store/quitar"_s, robotId, QJsonObject{{u"id"_s, id}}));
}

void notificaciones(const QString &robotId, const QStringList &apps)
{
    if (robotId.isEmpty())
        return;
    tarea::lanzar(
        enviar(u"/notificaciones/apps"_s, robotId, QJsonObject{{u"apps"_s, QJsonArray::fromStringList(apps)}}));
}

} // namespace espejo
