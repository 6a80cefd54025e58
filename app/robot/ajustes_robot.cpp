// Preferences of the controller: loading at start, saving, and the robots seen here.
#include "robot/moxel_controller.h"

#include "link/moxel_http.h"
#include "robot/server_moxel_device.h"
#include "utils/registro.h"
#include "utils/tarea.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

// A damaged preference (text where a number belongs) reads as its default.
int entero(const QSettings &p, const QString &clave, int defecto)
{
    bool ok = false;
    const int v = p.value(clave, defecto).toInt(&ok);
    return ok ? v : defecto;
}

bool booleano(const QSettings &p, const QString &clave, bool defecto)
{
    const QVariant v = p.value(clave, defecto);
    const QString t = v.toString().toLower();
    if (t == u"true" || t == u"1")
        return true;
    if (t == u"false" || t == u"0")
        return false;
    return defecto;
}

QByteArray cuerpoGrupo(const QStringList &ids)
{
    return QJsonDocument(QJsonObject{{u"devices"_s, QJsonArray::fromStringList(ids)}}).toJson(QJsonDocument::Compact);
}

moxel_http::Cabeceras cabecerasJson() { return {{"Content-Type", "application/json"}}; }

} // namespace

void MoxelController::_loadPrefs()
{
    if (!_prefs)
        return;
    const QSettings &p = *_prefs;
    _robotId = p.value(u"robotDeviceId"_s).toString();
    // An id stored before it was canonical (capitals, short form) is replaced by the
    // service's form; letter case counts here on purpose.
    static const QRegularExpression exacto(u"^moxel-[0-9a-f]{6}$"_s);
    if (!_robotId.isEmpty() && !exacto.match(_robotId).hasMatch())
        elegirRobot(_robotId);
    _principalId = p.value(u"principalId"_s).toString();
    _pairedMoxels = PairedMoxel::listaDesdeTexto(p.value(u"pairedMoxels"_s).toString());
    if (!_robotId.isEmpty())
        avisar();

    MoxelProactivitySettings d;
    _proactivity.enabled = booleano(p, u"proactivity.enabled"_s, d.enabled);
    _proactivity.nudgeCue = moxel::acotado<moxel::MoxelNudgeCue>(entero(p, u"proactivity.nudge_cue"_s, 2));
    _proactivity.quietHoursEnabled = booleano(p, u"proactivity.quiet_enabled"_s, d.quietHoursEnabled);
    _proactivity.quietStartMinutes = entero(p, u"proactivity.quiet_start"_s, d.quietStartMinutes);
    _proactivity.quietEndMinutes = entero(p, u"proactivity.quiet_end"_s, d.quietEndMinutes);
    _proactivity.city = p.value(u"proactivity.city"_s, d.city).toString();
    _proactivity.country = p.value(u"proactivity.country"_s, d.country).toString();
    _proactivity.interests = p.value(u"proactivity.interests"_s).toStringList();
    _tono = moxel::acotado<moxel::TonoNotificacion>(entero(p, u"aviso.tono"_s, 0));
    tarea::lanzar(_fetchConfigServidor());
    tarea::lanzar(_fetchTemasProactivos());

    if (!booleano(p, u"provisioned"_s, false)) {
        if (auto *servidor = qobject_cast<ServerMoxelDevice *>(_device.data()); servidor && !_robotId.isEmpty())
            servidor->setDeviceId(_robotId);
        avisar();
        return;
    }
    // Set up by an earlier companion app on this PC: adopt what it learnt.
    _personality = moxel::acotado<moxel::Personality>(entero(p, u"pers"_s, 0));
    _plant = p.value(u"plant"_s, u"pothos"_s).toString();
    _provisioned = true;
    avisar();
    Q_EMIT refrescarListas();
    const QString conocido = p.value(u"deviceId"_s).toString();
    if (!conocido.isEmpty() && _device)
        tarea::lanzar(_device->connectKnown(conocido));
}

void MoxelController::_persist()
{
    if (!_prefs)
        return;
    escribir(u"provisioned"_s, _provisioned);
    escribir(u"pers"_s, int(_personality));
    escribir(u"plant"_s, _plant);
    escribir(u"proactivity.enabled"_s, _proactivity.enabled);
    escribir(u"proactivity.nudge_cue"_s, int(_proactivity.nudgeCue));
    escribir(u"aviso.tono"_s, int(_tono));
    escribir(u"proactivity.quiet_enabled"_s, _proactivity.quietHoursEnabled);
    escribir(u"proactivity.quiet_start"_s, _proactivity.quietStartMinutes);
    escribir(u"proactivity.quiet_end"_s, _proactivity.quietEndMinutes);
    escribir(u"proactivity.city"_s, _proactivity.city);
    escribir(u"proactivity.country"_s, _proactivity.country);
    escribir(u"proactivity.interests"_s, _proactivity.interests);
    if (_device && _device->remoteId() && !_device->remoteId()->isEmpty())
        escribir(u"deviceId"_s, *_device->remoteId());
}

void MoxelController::recordar(const QString &id, const QString &nombre, const std::optional<QString> &remoteId)
{
    if (!_idValido(id))
        return;
    auto it =
        std::find_if(_pairedMoxels.begin(), _pairedMoxels.end(), [&](const PairedMoxel &p) { return p.id == id; });
    if (it == _pairedMoxels.end()) {
        _pairedMoxels.append({id, nombre, remoteId});
    } else {
        const std::optional<QString> remoto = remoteId ? remoteId : it->remoteId;
        if (it->nombre == nombre && it->remoteId == remoto)
            return;
        *it = {id, nombre, remoto};
    }
    escribir(u"pairedMoxels"_s, PairedMoxel::listaATexto(_pairedMoxels));
    QStringList ids;
    for (const PairedMoxel &p : std::as_const(_pairedMoxels))
        ids << p.id;
    tarea::lanzar(_sincronizarGrupo(ids));
    avisar();
}

QCoro::Task<> MoxelController::_sincronizarGrupo(QStringList ids)
{
    if (ids.size() < 2)
        co_return;
    const QByteArray cuerpo = cuerpoGrupo(ids);
    const moxel_http::Cabeceras cabeceras = cabecerasJson();
    const auto r = co_await moxel_http::post(QUrl(moxel_http::servicioBase() + u"/grupo"_s), cabeceras, cuerpo);
    if (r.fallo())
        qCDebug(lcRobot).noquote() << u"moxel_controller: grupo "_s + r.error;
}
