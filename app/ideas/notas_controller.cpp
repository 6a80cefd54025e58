// The controller's ideas: read, add and delete, always re-reading the whole list.
#include "robot/moxel_controller.h"

#include "link/moxel_http.h"
#include "utils/registro.h"

using namespace Qt::Literals::StringLiterals;

namespace {
QJsonObject conTexto(const QString &texto) { return QJsonObject{{u"texto"_s, texto}}; }
QJsonObject conId(const QString &id) { return QJsonObject{{u"id"_s, id}}; }
} // namespace

// Announces twice, once when loading starts and once when it ends, so listeners can show both
// states. A failed read keeps the list already held.
QCoro::Task<> MoxelController::fetchNotas()
{
    QPointer<MoxelController> yo(this);
    // Without an id it leaves before the loading flag is raised, which would otherwise stay up.
    const QString id = deviceId();
    if (id.isEmpty())
        co_return;
    _loadingNotas = true;
    Q_EMIT notasChanged();
    const auto doc = co_await moxel_http::leerDelRobot(u"/notas"_s, id, {}, u"error fetching notas "_s);
    // The controller may be gone after the wait; no member can be touched before this check.
    if (!yo)
        co_return;
    if (doc && doc->isObject())
        _notas = notas::leerLista(doc->object());
    else if (doc)
        qCDebug(lcIdeas).noquote() << u"moxel_controller: error fetching notas la respuesta no es un objeto"_s;
    _loadingNotas = false;
    Q_EMIT notasChanged();
}

// Blank text is refused without a request. The result tells whether the change was accepted, not
// whether the re-read after it worked.
QCoro::Task<bool> MoxelController::createNota(QString texto)
{
    QPointer<MoxelController> yo(this);
    const QString limpio = texto.trimmed();
    if (limpio.isEmpty() || deviceId().isEmpty())
        co_return false;
    const bool ok = co_await moxel_http::cambiarEnRobot(u"/notas"_s, deviceId(), conTexto(limpio), u"create nota "_s);
    if (ok && yo)
        co_await fetchNotas();
    co_return ok;
}

QCoro::Task<bool> MoxelController::deleteNota(QString id)
{
    QPointer<MoxelController> yo(this);
    if (deviceId().isEmpty())
        co_return false;
    const bool ok = co_await moxel_http::cambiarEnRobot(u"/notas/delete"_s, deviceId(), conId(id), u"delete nota "_s);
    // If the controller went away during the request, the re-read is skipped and the result is
    // still returned.
    if (ok && yo)
        co_await fetchNotas();
    co_return ok;
}
