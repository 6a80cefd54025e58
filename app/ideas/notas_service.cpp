// The robot's ideas: read, add and delete, always re-reading the whole list.
#include "ideas/notas_service.h"

#include "link/moxel_http.h"
#include "robot/moxel_controller.h"
#include "utils/registro.h"

using namespace Qt::Literals::StringLiterals;

namespace {
QJsonObject conTexto(const QString &texto) { return QJsonObject{{u"texto"_s, texto}}; }
QJsonObject conId(const QString &id) { return QJsonObject{{u"id"_s, id}}; }
} // namespace

NotasService::NotasService(MoxelController *robot, QObject *parent) : QObject(parent), _robot(robot) {}

// An empty id once the robot object is gone, which makes the requests below end early instead of
// reaching a null pointer.
QString NotasService::deviceId() const { return _robot ? _robot->deviceId() : QString(); }

QCoro::Task<> NotasService::fetchNotas()
{
    QPointer<NotasService> yo(this);
    const QString id = deviceId();
    if (id.isEmpty())
        co_return;
    // Raised before the signal, because listeners read the flag while handling it.
    _loadingNotas = true;
    Q_EMIT notasChanged();
    const auto doc = co_await moxel_http::leerDelRobot(u"/notas"_s, id, {}, u"error fetching notas "_s);
    if (!yo)
        co_return;
    // An object without a "notas" list empties the ideas; no document, or one that is not an
    // object, leaves them as they were.
    if (doc && doc->isObject())
        _notas = notas::leerLista(doc->object());
    else if (doc)
        qCDebug(lcIdeas).noquote() << u"moxel_controller: error fetching notas la respuesta no es un objeto"_s;
    _loadingNotas = false;
    Q_EMIT notasChanged();
}

// Finishes after the list has been read again, so a caller that awaits a success finds notas()
// already refreshed if that read worked.
QCoro::Task<bool> NotasService::createNota(QString texto)
{
    QPointer<NotasService> yo(this);
    const QString limpio = texto.trimmed();
    if (limpio.isEmpty() || deviceId().isEmpty())
        co_return false;
    const bool ok = co_await moxel_http::cambiarEnRobot(u"/notas"_s, deviceId(), conTexto(limpio), u"create nota "_s);
    if (ok && yo)
        co_await fetchNotas();
    co_return ok;
}

// The id is sent as text, as it came in Nota. The idea leaves the list through the re-read, so
// after a failure it is still there.
QCoro::Task<bool> NotasService::deleteNota(QString id)
{
    QPointer<NotasService> yo(this);
    if (deviceId().isEmpty())
        co_return false;
    const bool ok = co_await moxel_http::cambiarEnRobot(u"/notas/delete"_s, deviceId(), conId(id), u"delete nota "_s);
    if (ok && yo)
        co_await fetchNotas();
    co_return ok;
}
