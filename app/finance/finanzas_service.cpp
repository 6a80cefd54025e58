// Reading the summary, periods, history and settings, and changing movements, the
// budget and the settings.
#include "finance/finanzas_service.h"

#include "finance/fin_formato.h"
#include "link/moxel_http.h"
#include "robot/moxel_controller.h"
#include "utils/registro.h"

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::Literals::StringLiterals;

namespace {

void registrar(const QString &frase, const QString &error)
{
    qCDebug(lcFinance).noquote() << u"moxel_controller: "_s + frase + error;
}

// Whole seconds, rounded down even before 1970.
qint64 segundos(const QDateTime &fecha)
{
    // Integer division truncates toward zero, so negative values are rounded by hand: 1999 ms
    // gives 1, -1 ms gives -1 and -1001 ms gives -2.
    const qint64 ms = fecha.toMSecsSinceEpoch();
    return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
}

// Built outside coroutines: g++ 12 cannot keep a braced list across a suspension.
moxel_http::ParesConsulta consultaPeriodo(const QString &p, int off)
{
    return {{u"p"_s, p}, {u"off"_s, QString::number(off)}};
}
moxel_http::ParesConsulta consultaHistorico() { return {{u"meses"_s, u"12"_s}}; }
// The fields of a new movement carry no id, and the date is turned into epoch seconds, the unit
// Movimiento already uses for ts.
finanzas::Miembros camposNuevo(const QString &categoria, const QString &descripcion, const QDateTime &fecha,
                               qint64 monto, const QString &tipo)
{
    return {{u"tipo"_s, tipo},
            {u"monto"_s, monto},
            {u"categoria"_s, categoria},
            {u"descripcion"_s, descripcion},
            {u"ts"_s, segundos(fecha)}};
}
// Sends every one of these fields, changed or not, so the caller must pass a complete movement and
// not just the differences.
finanzas::Miembros camposEdicion(const Movimiento &m)
{
    return {{u"id"_s, m.id},
            {u"tipo"_s, m.tipo},
            {u"monto"_s, m.monto},
            {u"categoria"_s, m.categoria},
            {u"descripcion"_s, m.descripcion},
            {u"ts"_s, m.ts}};
}
finanzas::Miembros campo(const QString &clave, const QJsonValue &valor) { return {{clave, valor}}; }
const moxel_http::Cabeceras &cabecerasJson()
{
    // Built once and kept for the program's life, so the reference stays valid while a request is
    // suspended.
    static const moxel_http::Cabeceras c{{"Content-Type", "application/json"}};
    return c;
}

} // namespace

FinanzasService::FinanzasService(MoxelController *robot, QObject *parent) : QObject(parent), _robot(robot) {}

// Empty once the controller is gone. The changes below refuse to send with an empty id, while the
// reads hand it on as it is.
QString FinanzasService::deviceId() const { return _robot ? _robot->deviceId() : QString(); }

QCoro::Task<> FinanzasService::fetchFinanzas()
{
    QPointer<FinanzasService> yo(this);
    const QString frase = u"error fetching finanzas "_s;
    const auto doc = co_await moxel_http::leerDelRobot(u"/finanzas/resumen"_s, deviceId(), {}, frase);
    // A failed read keeps the previous summary, and nothing is announced. The service may also
    // have been destroyed during the wait, so yo is checked before any member is touched.
    if (!doc || !yo)
        co_return;
    const auto resumen = finanzas::leerResumen(doc->object());
    // object() on a document that is not an object yields an empty one, so isObject() is checked
    // as well, in case the parser accepts an empty object.
    if (!resumen || !doc->isObject()) {
        registrar(frase, u"respuesta no válida"_s);
        co_return;
    }
    _resumen = *resumen;
    Q_EMIT resumenChanged();
}

QCoro::Task<std::optional<FinPeriodo>> FinanzasService::fetchFinPeriodo(QString p, int off)
{
    QPointer<FinanzasService> yo(this);
    const QString frase = u"finanzas periodo "_s;
    const auto doc =
        co_await moxel_http::leerDelRobot(u"/finanzas/periodo"_s, deviceId(), consultaPeriodo(p, off), frase);
    if (!doc)
        co_return std::nullopt;
    auto periodo = finanzas::leerPeriodo(doc->object());
    if (!periodo || !doc->isObject()) {
        registrar(frase, u"respuesta no válida"_s);
        co_return std::nullopt;
    }
    // The caller gets the period even if the service was destroyed meanwhile; only the stored copy
    // and its signal need the object alive.
    if (yo) {
        _periodo = periodo;
        Q_EMIT periodoChanged();
    }
    co_return periodo;
}

QCoro::Task<QList<FinMesHist>> FinanzasService::fetchFinHistorico()
{
    QPointer<FinanzasService> yo(this);
    const QString frase = u"finanzas historico "_s;
    const auto doc =
        co_await moxel_http::leerDelRobot(u"/finanzas/historico"_s, deviceId(), consultaHistorico(), frase);
    if (!doc)
        co_return QList<FinMesHist>{};
    // A failed or unreadable answer returns an empty list, which the caller cannot tell from a
    // history without months. The list stored in the service is replaced only by one that reads.
    const auto meses = finanzas::leerHistorico(doc->object());
    if (!meses) {
        registrar(frase, u"respuesta no válida"_s);
        co_return QList<FinMesHist>{};
    }
    if (yo) {
        _historico = *meses;
        Q_EMIT historicoChanged();
    }
    co_return *meses;
}

QCoro::Task<std::optional<FinConfig>> FinanzasService::fetchFinConfig()
{
    QPointer<FinanzasService> yo(this);
    const QString frase = u"finanzas config "_s;
    const auto doc = co_await moxel_http::leerDelRobot(u"/finanzas/config"_s, deviceId(), {}, frase);
    if (!doc)
        co_return std::nullopt;
    const auto config = doc->isObject() ? finanzas::leerConfig(doc->object()) : std::nullopt;
    if (!config) {
        registrar(frase, u"respuesta no válida"_s);
        co_return std::nullopt;
    }
    // Announced only when the settings differ from those held, so repeated reads do not disturb
    // bindings. The first successful read always differs, because nothing is held yet.
    if (yo && _finConfig != config) {
        _finConfig = config;
        Q_EMIT finConfigChanged();
    }
    co_return config;
}

QCoro::Task<bool> FinanzasService::_finPost(QString ruta, finanzas::Miembros campos)
{
    const QString device = deviceId();
    // Without a robot id nothing is sent, and the change is reported as failed.
    if (device.isEmpty())
        co_return false;
    QPointer<FinanzasService> yo(this);
    // The concatenation puts "device" ahead of the fields; appending it would change the order of
    // the body.
    campos = campo(u"device"_s, device) + campos;
    const moxel_http::Respuesta r = co_await moxel_http::post(QUrl(moxel_http::servicioBase() + ruta), cabecerasJson(),
                                                              finanzas::objetoOrdenado(campos));
    if (r.fallo())
        registrar(u"finanzas "_s + ruta + u' ', r.error);
    // Any status but 200 counts as a failure, and so does a service destroyed during the wait,
    // whatever the robot's service did with the request.
    if (r.status != 200 || !yo)
        co_return false;
    // The summary is settled before true is returned, so a caller that resumes finds the new
    // totals if either way of reading them worked. A failed fallback read still returns true,
    // since the change itself was accepted.
    if (!_tomarResumen(r.cuerpo))
        co_await fetchFinanzas();
    co_return true;
}

bool FinanzasService::_tomarResumen(const QByteArray &cuerpo)
{
    // A body that is not JSON parses to a null document, whose object() is empty, so the lookup
    // gives no object and the function returns false. That sends the callers to a separate read of
    // the summary.
    const QJsonValue valor = QJsonDocument::fromJson(cuerpo).object().value(u"resumen"_s);
    if (!valor.isObject())
        return false;
    const auto resumen = finanzas::leerResumen(valor);
    if (!resumen)
        return false;
    _resumen = *resumen;
    Q_EMIT resumenChanged();
    return true;
}

QCoro::Task<bool> FinanzasService::addMovimiento(QString categoria, QString descripcion, QDateTime fecha, qint64 monto,
                                                 QString tipo)
{
    co_return co_await _finPost(u"/finanzas"_s, camposNuevo(categoria, descripcion, fecha, monto, tipo));
}

QCoro::Task<bool> FinanzasService::editMovimiento(Movimiento m)
{
    // An empty id names no movement; the service would only refuse it.
    if (m.id.isEmpty())
        co_return false;
    co_return co_await _finPost(u"/finanzas/editar"_s, camposEdicion(m));
}

QCoro::Task<bool> FinanzasService::deleteMovimiento(QString id)
{
    // Stops before the request, as an edit does, because an empty id names no movement.
    if (id.isEmpty())
        co_return false;
    co_return co_await _finPost(u"/finanzas/delete"_s, campo(u"id"_s, id));
}

// The amount is sent unchecked, zero included.
QCoro::Task<bool> FinanzasService::setPresupuesto(qint64 monto)
{
    co_return co_await _finPost(u"/finanzas/presupuesto"_s, campo(u"monto"_s, monto));
}

QCoro::Task<bool> FinanzasService::saveFinConfig(FinConfig config)
{
    const QString device = deviceId();
    if (device.isEmpty())
        co_return false;
    QPointer<FinanzasService> yo(this);
    // toJson() keeps the settings' member order; "device" goes in front of it.
    QByteArray cuerpo = config.toJson();
    // Splices text so the settings are not parsed and reordered: {"device":"x"} loses both braces,
    // gains a comma and goes in after the opening brace, turning {"a":1} into
    // {"device":"x","a":1}. This relies on toJson() starting with the brace and having at least
    // one member, or the comma would be left dangling.
    cuerpo.insert(1, finanzas::objetoOrdenado(campo(u"device"_s, device)).chopped(1).mid(1) + ',');
    const moxel_http::Respuesta r =
        co_await moxel_http::post(QUrl(moxel_http::servicioBase() + u"/finanzas/config"_s), cabecerasJson(), cuerpo);
    if (r.fallo())
        registrar(u"finanzas /finanzas/config "_s, r.error);
    if (r.status != 200 || !yo)
        co_return false;
    if (!_tomarResumen(r.cuerpo))
        co_await fetchFinanzas();
    // The settings are read back so finConfig() holds what the service stored. The result stays
    // true even if this read fails, because the save was already accepted.
    if (yo)
        co_await fetchFinConfig();
    co_return true;
}

QString FinFormato::lineaMes(const FinanzasService *finanzas)
{
    // Gives an empty line until the first summary has been read, so that unread totals are not
    // shown as zeros.
    if (!finanzas || !finanzas->hayResumen())
        return {};
    const FinTotales mes = finanzas->resumen().mes;
    return u"Este mes: "_s + dinero::pesos(mes.gastos) + u" gastados · "_s + dinero::pesos(mes.ingresos)
        + u" de ingresos"_s;
}
