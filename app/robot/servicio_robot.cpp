/*
 * Carries settings commands to the device and reads or writes a robot's configuration over HTTP,
 * all as coroutines. The reads return nullopt when no document arrives, and what they read goes
 * straight to the caller without being stored here. Commands go through testCmd, which does
 * nothing once the device is gone.
 */
#include "robot/servicio_robot.h"

#include "link/moxel_http.h"
#include "utils/json_valor.h"
#include "utils/registro.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {
// Applies to the place, topics and child mode reads; leerAviso passes no deadline and takes the
// default of leerDelRobot.
constexpr auto kPlazoCorto = 6s;

// Built outside coroutines: g++ 12 cannot keep a braced list across a suspension.
QJsonObject miembro(const QString &clave, const QJsonValue &valor) { return QJsonObject{{clave, valor}}; }
QJsonObject comando(const QString &cmd) { return QJsonObject{{u"cmd"_s, cmd}}; }

QByteArray cuerpoGrupo(const QStringList &ids)
{
    return QJsonDocument(QJsonObject{{u"devices"_s, QJsonArray::fromStringList(ids)}}).toJson(QJsonDocument::Compact);
}

moxel_http::Cabeceras cabecerasJson() { return {{"Content-Type", "application/json"}}; }
} // namespace

ServicioRobot::ServicioRobot(MoxelDevice *device, Reloj &reloj, QObject *parent)
    : QObject(parent)
    , _device(device)
    , _reloj(reloj)
{}

QCoro::Task<> ServicioRobot::testCmd(QJsonObject cmd)
{
    if (_device)
        co_await _device->testCmd(cmd);
}

QCoro::Task<> ServicioRobot::ajuste(QJsonObject cmd)
{
    // This guard lives in the coroutine's frame, so it can still be tested if the service is
    // destroyed during a wait. It has to be checked before _device, which is a member and would be
    // read from a dead object.
    QPointer<ServicioRobot> yo(this);
    co_await testCmd(cmd);
    if (!yo)
        co_return;
    // The refresh starts 250 ms after the command completes, since reading at once could bring
    // back the old value. The service or the device may disappear meanwhile, hence the second
    // check.
    co_await Pausa{_reloj, this, 250ms};
    if (yo && _device)
        co_await _device->refreshState();
}

QCoro::Task<> ServicioRobot::syncAhora()
{
    // The desktop's source answers at once; a source that talks to the robot directly
    // would be bounded by its own deadline.
    try {
        // A failure derived from std::exception ends in the debug log, so the caller cannot tell
        // it from a completed sync.
        co_await testCmd(comando(u"sync_now"_s));
    } catch (const std::exception &e) {
        qCDebug(lcRobot).noquote() << u"moxel_controller: sync_now (BLE) "_s + QString::fromUtf8(e.what());
    }
}

QCoro::Task<std::optional<ServicioRobot::Lugar>> ServicioRobot::leerLugar(QString deviceId)
{
    const auto doc = co_await moxel_http::leerDelRobot(u"/device/config"_s, deviceId, {},
                                                       u"no pude leer la config del server: "_s, kPlazoCorto);
    if (!doc || !doc->isObject())
        co_return std::nullopt;
    const QJsonObject o = doc->object();
    // Compared with a JSON true, so a missing "ok", a 1 or the text "true" all count as no answer.
    if (o.value(u"ok"_s) != QJsonValue(true))
        co_return std::nullopt;
    // One field is enough: a blank city with country "PE" still yields a Lugar, with its city
    // empty. Only when both are blank after trimming is there none.
    Lugar l{o.value(u"city"_s).toString().trimmed(), o.value(u"country"_s).toString().trimmed()};
    if (l.city.isEmpty() && l.country.isEmpty())
        co_return std::nullopt;
    co_return l;
}

QCoro::Task<std::optional<QSet<QString>>> ServicioRobot::leerTemasProactivos(QString deviceId)
{
    const auto doc = co_await moxel_http::leerDelRobot(u"/device/proactivo"_s, deviceId, {},
                                                       u"no pude leer los temas proactivos: "_s, kPlazoCorto);
    if (!doc)
        co_return std::nullopt;
    // A document without the list gives an empty set, which is different from the nullopt of a
    // failed read. Entries that are not text are skipped and duplicates merge: ["a", "a", 3]
    // becomes {"a"}.
    QSet<QString> temas;
    const QJsonArray lista = doc->object().value(u"temas"_s).toArray();
    for (const QJsonValue &t : lista) {
        if (t.isString())
            temas.insert(t.toString());
    }
    co_return temas;
}

QCoro::Task<std::optional<ModoNino>> ServicioRobot::leerModoNino(QString deviceId)
{
    const auto doc = co_await moxel_http::leerDelRobot(u"/device/nino"_s, deviceId, {},
                                                       u"error trayendo el modo niño "_s, kPlazoCorto);
    if (!doc)
        co_return std::nullopt;
    // A document that is not an object reaches fromJson as an empty object, not as a failure.
    co_return ModoNino::fromJson(doc->object());
}

QCoro::Task<> ServicioRobot::cambiarLugar(QString robotId, QString country, QString city)
{
    // An empty city is left out of the request instead of being sent as empty text.
    QJsonObject miembros = miembro(u"country"_s, country);
    if (!city.isEmpty())
        miembros.insert(u"city"_s, city);
    co_await moxel_http::cambiarEnRobot(u"/device/config"_s, robotId, miembros, u"error setting country "_s);
}

QCoro::Task<std::optional<int>> ServicioRobot::leerAviso(QString robotId)
{
    const auto doc = co_await moxel_http::leerDelRobot(u"/reminders/aviso"_s, robotId, {}, u"fetch aviso "_s);
    if (!doc)
        co_return std::nullopt;
    // The fallback of 10 covers a document that arrived without a usable number; nullopt is kept
    // for a failed read.
    co_return json_valor::entero(doc->object().value(u"aviso_min"_s)).value_or(10);
}

QCoro::Task<bool> ServicioRobot::cambiarAviso(QString robotId, int minutos)
{
    const bool ok = co_await moxel_http::cambiarEnRobot(u"/reminders/aviso"_s, robotId,
                                                        miembro(u"aviso_min"_s, minutos), u"set aviso "_s);
    co_return ok;
}

QCoro::Task<> ServicioRobot::sincronizarGrupo(QStringList ids)
{
    // Counts the ids as given, without removing duplicates; none or one ends here with no request
    // made.
    if (ids.size() < 2)
        co_return;
    const QByteArray cuerpo = cuerpoGrupo(ids);
    const moxel_http::Cabeceras cabeceras = cabecerasJson();
    const auto r = co_await moxel_http::post(QUrl(moxel_http::servicioBase() + u"/grupo"_s), cabeceras, cuerpo);
    // A failed post is only logged, so the caller gets no sign of it.
    if (r.fallo())
        qCDebug(lcRobot).noquote() << u"moxel_controller: grupo "_s + r.error;
}
