/*
 * Each check is a coroutine that makes one request, stops at the first answer it cannot use and
 * leaves the next try to a later activation or call.
 */
#include "music/musica_pendiente.h"

#include "link/moxel_http.h"
#include "music/musica_service.h"
#include "utils/registro.h"
#include "utils/tarea.h"

#include <QGuiApplication>
#include <QJsonParseError>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

MusicaPendiente::MusicaPendiente(MusicaService *musica, IdRobot idRobot, QObject *parent)
    : QObject(parent)
    , _musica(musica)
    , _idRobot(std::move(idRobot))
{}

void MusicaPendiente::iniciar()
{
    if (qGuiApp)
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState estado) {
            if (estado == Qt::ApplicationActive)
                revisarYa();
        });
    revisarYa();
}

void MusicaPendiente::revisarYa() { tarea::lanzar(revisar()); }

QCoro::Task<> MusicaPendiente::revisar()
{
    QPointer<MusicaPendiente> yo(this);
    const QString id = _idRobot ? _idRobot() : QString();
    // Returning here leaves a running check's flag alone, so quick activations never overlap
    // requests.
    if (id.isEmpty() || _revisando)
        co_return;
    _revisando = true;
    const moxel_http::Respuesta r = co_await moxel_http::get(moxel_http::urlDelRobot(u"/musica/pendiente"_s, id), 6s);
    // The object may be destroyed during the wait; no member may be touched then.
    if (!yo)
        co_return;
    // Cleared before the returns below, or one failed answer would block every later check.
    _revisando = false;
    if (r.fallo()) {
        qCDebug(lcMusic).noquote() << u"música pendiente: "_s + r.error;
        co_return;
    }
    if (r.status != 200)
        co_return;
    QJsonParseError error{};
    const QJsonObject o = QJsonDocument::fromJson(r.cuerpo, &error).object();
    if (error.error != QJsonParseError::NoError) {
        qCDebug(lcMusic).noquote() << u"música pendiente: "_s + error.errorString();
        co_return;
    }
    const QJsonValue url = o.value(u"url"_s);
    // Only the JSON value true counts: 1 or "true" ends the check here.
    if (o.value(u"hay"_s) != QJsonValue(true) || !url.isString() || url.toString().isEmpty())
        co_return;
    // A missing or non-string titulo falls back to q; an empty one is kept.
    const QString que = o.value(u"titulo"_s).toString(o.value(u"q"_s).toString());
    qCDebug(lcMusic).noquote() << u"música pendiente: "_s + que + u" -> "_s + url.toString();
    if (_musica)
        _musica->abrirUrl(url.toString());
}
