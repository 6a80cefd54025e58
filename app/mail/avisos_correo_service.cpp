// The robot's mail notices. The mail endpoints take the robot and the item in the query,
// not in a JSON body.
#include "mail/avisos_correo_service.h"

#include "link/moxel_http.h"
#include "robot/moxel_controller.h"
#include "utils/registro.h"

using namespace Qt::Literals::StringLiterals;

namespace {

moxel_http::ParesConsulta conId(int id) { return {{u"id"_s, QString::number(id)}}; }

moxel_http::ParesConsulta vistoDe(int id)
{
    return id == 0 ? moxel_http::ParesConsulta{{u"todos"_s, u"1"_s}} : conId(id);
}

QByteArray cuerpoEdicion(const QString &tipo, const QString &valor)
{
    // Only `valor` is trimmed, being free text; `tipo` goes out as given.
    return QJsonDocument(QJsonObject{{u"tipo"_s, tipo}, {u"valor"_s, valor.trimmed()}}).toJson(QJsonDocument::Compact);
}

void registrar(const QString &frase, const QString &error)
{
    qCDebug(lcMail).noquote() << u"moxel_controller: "_s + frase + error;
}

// True on 200; a network failure is logged with `frase`.
QCoro::Task<bool> postCorreo(QString ruta, QString device, moxel_http::ParesConsulta consulta, QByteArray cuerpo,
                             QString frase)
{
    moxel_http::Cabeceras cabeceras;
    // Most calls carry everything in the query and send no body, so the type is declared only when
    // there is one.
    if (!cuerpo.isEmpty())
        cabeceras.insert("Content-Type", "application/json");
    const moxel_http::Respuesta r =
        co_await moxel_http::post(moxel_http::urlDelRobot(ruta, device, consulta), cabeceras, cuerpo);
    if (r.fallo())
        registrar(frase, r.error);
    // Any other status, 204 included, counts as a failure.
    co_return r.status == 200;
}

} // namespace

AvisosCorreoService::AvisosCorreoService(MoxelController *robot, QObject *parent) : QObject(parent), _robot(robot) {}

// Empty once the controller is gone. Every request checks for that first and returns without
// touching the network.
QString AvisosCorreoService::deviceId() const { return _robot ? _robot->deviceId() : QString(); }

QCoro::Task<> AvisosCorreoService::fetchCorreoAvisos()
{
    // The service can be destroyed during the read, so members are used again only after checking
    // this.
    QPointer<AvisosCorreoService> yo(this);
    const QString id = deviceId();
    if (id.isEmpty())
        co_return;
    // Announced before the await so that the screen can show the loading state.
    _loadingAvisos = true;
    Q_EMIT correoAvisosChanged();
    const auto doc =
        co_await moxel_http::leerDelRobot(u"/correo/avisos"_s, id, {}, u"error fetching avisos de correo "_s);
    if (!yo)
        co_return;
    const auto avisos = doc && doc->isObject() ? correo_avisos::leerAvisos(doc->object()) : std::nullopt;
    // After a failed read the previous list stays and only the error flag tells. Without a `doc`
    // the read itself failed; the message here is for an answer that came but could not be
    // understood.
    if (avisos)
        _correoAvisos = *avisos;
    else if (doc)
        registrar(u"error fetching avisos de correo "_s, u"respuesta ilegible"_s);
    _avisosErr = !avisos;
    _loadingAvisos = false;
    Q_EMIT correoAvisosChanged();
}

QCoro::Task<> AvisosCorreoService::marcarCorreoVisto(int id)
{
    const QString device = deviceId();
    if (device.isEmpty())
        co_return;
    // Seen stays seen: a failed request does not bring back the "Nuevo" tag.
    _correoAvisos = correo_avisos::marcarVistos(_correoAvisos, id);
    // The screen updates before the request goes out. Nothing after the await uses members, so no
    // check for a destroyed service is needed.
    Q_EMIT correoAvisosChanged();
    co_await postCorreo(u"/correo/avisos/visto"_s, device, vistoDe(id), {}, u"error marcando correo visto "_s);
}

QCoro::Task<bool> AvisosCorreoService::cancelarCorreoAviso(int id)
{
    QPointer<AvisosCorreoService> yo(this);
    const QString device = deviceId();
    if (device.isEmpty())
        co_return false;
    const bool ok =
        co_await postCorreo(u"/correo/avisos/cancelar"_s, device, conId(id), {}, u"error cancelando aviso "_s);
    // The list is read again before returning, so the caller resumes with the attempt to refresh
    // finished.
    if (ok && yo)
        co_await fetchCorreoAvisos();
    // Reports the cancellation alone: a failed re-read shows in `avisosErr`, not here.
    co_return ok;
}

QCoro::Task<bool> AvisosCorreoService::editarCorreoAviso(int id, QString tipo, QString valor)
{
    QPointer<AvisosCorreoService> yo(this);
    const QString device = deviceId();
    if (device.isEmpty())
        co_return false;
    // `tipo` and `valor` are taken by value because a coroutine's reference parameters could
    // dangle after it suspends.
    const bool ok = co_await postCorreo(u"/correo/avisos/editar"_s, device, conId(id), cuerpoEdicion(tipo, valor),
                                        u"error editando aviso "_s);
    if (ok && yo)
        co_await fetchCorreoAvisos();
    co_return ok;
}
