/*
 * Keeps the set of enabled phone apps in memory, in the preferences and mirrored for the robot.
 * Every change goes through guardar, which stores the list, marks it as pending and calls espejar;
 * that sends it if a robot id is known, or else leaves the mark for setRobotId or a later id
 * change to act on. The catalogue lives apart from this: refrescar may replace it, but the enabled
 * ids stay as they are.
 */
#include "integrations/notification_service.h"

#include "integrations/espejo.h"
#include "integrations/plugins.h"
#include "link/moxel_http.h"
#include "robot/moxel_controller.h"
#include "utils/registro.h"

#include <QNetworkRequest>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kClave = u"notif_enabled_apps"_s;
const QString kPendiente = u"notif_espejo_pendiente"_s;
} // namespace

NotificationService::NotificationService(QSettings *prefs, QObject *parent)
    : QObject(parent)
    , _prefs(prefs)
    , _catalogo(NotificationCatalog::incorporado())
{
    _pendiente = _prefs && _prefs->value(kPendiente).toBool();
    const QStringList porDefecto = _catalogo.defaultEnabledIds();
    // An empty stored list is a choice ("Desactivar todas"), not a first run.
    if (!_prefs || !_prefs->contains(kClave)) {
        // On a first run no robot id source is set yet, so guardar only stores the defaults and
        // leaves them pending.
        _habilitadas = QSet<QString>(porDefecto.cbegin(), porDefecto.cend());
        guardar();
        return;
    }
    const auto guardado = Plugins::leerLista(_prefs->value(kClave));
    if (guardado) {
        _habilitadas = *guardado;
        return;
    }
    // Unreadable: the defaults for this run, the stored value left for someone to look at.
    qCWarning(lcIntegraciones) << "notificaciones: no pude leer" << kClave << "; uso las de siempre";
    _habilitadas = QSet<QString>(porDefecto.cbegin(), porDefecto.cend());
}

QStringList NotificationService::lista() const
{
    QStringList l(_habilitadas.cbegin(), _habilitadas.cend());
    // A QSet has no fixed order, so sorting makes equal sets give equal stored and sent lists.
    l.sort();
    return l;
}

void NotificationService::guardar()
{
    if (_prefs)
        _prefs->setValue(kClave, lista());
    // Must be raised before espejar, which lowers it only when there is a robot; raised
    // afterwards, a list already sent would be sent again.
    _pendiente = true;
    espejar();
}

void NotificationService::setRobotId(std::function<QString()> robotId)
{
    _robotId = std::move(robotId);
    espejarPendiente();
}

void NotificationService::seguir(MoxelController *robot)
{
    connect(robot, &MoxelController::deviceIdChanged, this, &NotificationService::espejarPendiente);
    // The QPointer lets the stored function outlive the controller: once that is gone it returns
    // empty text, which means "no robot".
    setRobotId([robot = QPointer(robot)] { return robot ? robot->deviceId() : QString(); });
}

void NotificationService::espejarPendiente()
{
    if (_pendiente)
        espejar();
}

void NotificationService::espejar()
{
    const QString robot = _robotId ? _robotId() : QString();
    if (!robot.isEmpty()) {
        espejo::notificaciones(robot, lista());
        _pendiente = false;
    }
    // The mark is written as true or removed, and a missing key reads back as false in the
    // constructor.
    if (_prefs) {
        if (_pendiente)
            _prefs->setValue(kPendiente, true);
        else
            _prefs->remove(kPendiente);
        _prefs->sync();
    }
}

void NotificationService::toggleApp(const QString &id, bool enabled)
{
    // A call that changes nothing ends here, without storing, sending or signalling.
    if (id.isEmpty() || enabled == _habilitadas.contains(id))
        return;
    if (enabled)
        _habilitadas.insert(id);
    else
        _habilitadas.remove(id);
    guardar();
    Q_EMIT habilitadasChanged();
}

void NotificationService::setAll(bool enabled)
{
    const QStringList todas = _catalogo.ids();
    // Enabling all replaces the set with the current catalogue's ids, so an enabled id that the
    // catalogue lacks is dropped.
    _habilitadas = enabled ? QSet<QString>(todas.cbegin(), todas.cend()) : QSet<QString>{};
    guardar();
    Q_EMIT habilitadasChanged();
}

QCoro::Task<> NotificationService::refrescar()
{
    // The service may be destroyed while the request is under way. After the co_await no member
    // may be touched until this pointer has been checked.
    QPointer<NotificationService> yo(this);
    QNetworkRequest pedido(QUrl(moxel_http::servicioBase() + u"/api/v1/notifications/catalog"_s));
    const auto r = co_await moxel_http::enviar(pedido, "GET", {}, kPlazoCatalogo);
    if (!yo)
        co_return;
    // The size limit is 2 MiB, and a body of exactly 2097152 bytes still passes.
    if (r.fallo() || r.status != 200 || r.cuerpo.size() > kMaxCatalogo) {
        qCDebug(lcIntegraciones).noquote() << u"notificaciones: sigo con el catálogo que tengo ("_s
                + (r.fallo() ? r.error : QString::number(r.status)) + u")"_s;
        co_return;
    }
    auto nuevo = NotificationCatalog::leer(r.cuerpo);
    if (!nuevo) {
        qCDebug(lcIntegraciones) << "notificaciones: el catálogo del servicio no trae apps; sigo con el que tengo";
        co_return;
    }
    // Compares the whole content, not just the version, so an identical answer causes no signal.
    if (*nuevo == _catalogo)
        co_return;
    _catalogo = std::move(*nuevo);
    Q_EMIT catalogoChanged();
}
