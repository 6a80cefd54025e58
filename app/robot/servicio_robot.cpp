// What the controller reads from and writes to the service about the robot.
#include "robot/moxel_controller.h"

#include "link/moxel_http.h"
#include "utils/json_valor.h"
#include "utils/registro.h"

#include <QJsonArray>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {
constexpr auto kPlazoCorto = 6s;

// Built outside coroutines: g++ 12 cannot keep a braced list across a suspension.
QJsonObject miembro(const QString &clave, const QJsonValue &valor) { return QJsonObject{{clave, valor}}; }
} // namespace

QCoro::Task<> MoxelController::_fetchConfigServidor()
{
    QPointer<MoxelController> yo(this);
    const auto doc = co_await moxel_http::leerDelRobot(u"/device/config"_s, deviceId(), {},
                                                       u"no pude leer la config del server: "_s, kPlazoCorto);
    if (!yo || !doc || !doc->isObject())
        co_return;
    const QJsonObject o = doc->object();
    if (o.value(u"ok"_s) != QJsonValue(true))
        co_return;
    const QString city = o.value(u"city"_s).toString().trimmed();
    const QString country = o.value(u"country"_s).toString().trimmed();
    if (city.isEmpty() && country.isEmpty())
        co_return;
    if (!city.isEmpty())
        _proactivity.city = city;
    if (!country.isEmpty())
        _proactivity.country = country;
    _persist();
    avisar();
}

QCoro::Task<> MoxelController::_fetchTemasProactivos()
{
    QPointer<MoxelController> yo(this);
    const auto doc = co_await moxel_http::leerDelRobot(u"/device/proactivo"_s, deviceId(), {},
                                                       u"no pude leer los temas proactivos: "_s, kPlazoCorto);
    if (!yo || !doc)
        co_return;
    _temasProactivos.clear();
    for (const QJsonValue &t : doc->object().value(u"temas"_s).toArray()) {
        if (t.isString())
            _temasProactivos.insert(t.toString());
    }
    avisar();
}

QCoro::Task<> MoxelController::fetchModoNino()
{
    QPointer<MoxelController> yo(this);
    const QString id = deviceId();
    if (id.isEmpty())
        co_return;
    const auto doc =
        co_await moxel_http::leerDelRobot(u"/device/nino"_s, id, {}, u"error trayendo el modo niño "_s, kPlazoCorto);
    if (!yo)
        co_return;
    if (doc) {
        _modoNino = ModoNino::fromJson(doc->object());
        _modoNinoDe = id;
    }
    // What the robot itself reports wins over the service's copy.
    if (_status.nino && _status.conn == moxel::ConnState::Connected) {
        ModoNino m = _modoNino.value_or(ModoNino{});
        m.activo = *_status.nino;
        _modoNino = m;
        _modoNinoDe = id;
    }
    avisar();
}

QCoro::Task<> MoxelController::setCountry(QString country)
{
    _proactivity.country = country;
    avisar();
    if (_device)
        co_await _device->setProactivitySettings(_proactivity);
    _persist();
    if (_robotId.isEmpty())
        co_return;
    QJsonObject miembros = miembro(u"country"_s, country);
    if (!_proactivity.city.isEmpty())
        miembros.insert(u"city"_s, _proactivity.city);
    co_await moxel_http::cambiarEnRobot(u"/device/config"_s, _robotId, miembros, u"error setting country "_s);
}

QCoro::Task<> MoxelController::fetchAviso()
{
    QPointer<MoxelController> yo(this);
    if (_robotId.isEmpty())
        co_return;
    const auto doc = co_await moxel_http::leerDelRobot(u"/reminders/aviso"_s, _robotId, {}, u"fetch aviso "_s);
    if (!yo || !doc)
        co_return;
    _avisoMin = json_valor::entero(doc->object().value(u"aviso_min"_s)).value_or(10);
    avisar();
}

QCoro::Task<bool> MoxelController::setAviso(int minutos)
{
    QPointer<MoxelController> yo(this);
    if (_robotId.isEmpty())
        co_return false;
    const int antes = _avisoMin;
    _avisoMin = minutos;
    avisar();
    const bool ok = co_await moxel_http::cambiarEnRobot(u"/reminders/aviso"_s, _robotId,
                                                        miembro(u"aviso_min"_s, minutos), u"set aviso "_s);
    if (!ok && yo) {
        _avisoMin = antes;
        avisar();
    }
    co_return ok;
}
