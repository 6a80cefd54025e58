#include "integrations/notification_service.h"

#include "integrations/espejo.h"
#include "integrations/plugins.h"
#include "link/moxel_http.h"
#include "utils/registro.h"

#include <QNetworkRequest>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString kClave = u"notif_enabled_apps"_s;
}

NotificationService::NotificationService(QSettings *prefs, QObject *parent)
    : QObject(parent)
    , _prefs(prefs)
    , _catalogo(NotificationCatalog::incorporado())
{
    const QStringList porDefecto = _catalogo.defaultEnabledIds();
    // An empty stored list is a choice ("Desactivar todas"), not a first run.
    if (!_prefs || !_prefs->contains(kClave)) {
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

void NotificationService::guardar()
{
    QStringList lista(_habilitadas.cbegin(), _habilitadas.cend());
    lista.sort();
    if (_prefs) {
        _prefs->setValue(kClave, lista);
        _prefs->sync();
    }
    if (_robotId)
        espejo::notificaciones(_robotId(), lista);
}

void NotificationService::toggleApp(const QString &id, bool enabled)
{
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
    _habilitadas = enabled ? QSet<QString>(todas.cbegin(), todas.cend()) : QSet<QString>{};
    guardar();
    Q_EMIT habilitadasChanged();
}

QCoro::Task<> NotificationService::refrescar()
{
    QPointer<NotificationService> yo(this);
    QNetworkRequest pedido(QUrl(moxel_http::servicioBase() + u"/api/v1/notifications/catalog"_s));
    const auto r = co_await moxel_http::enviar(pedido, "GET", {}, kPlazoCatalogo);
    if (!yo)
        co_return;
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
    if (*nuevo == _catalogo)
        co_return;
    _catalogo = std::move(*nuevo);
    Q_EMIT catalogoChanged();
}
