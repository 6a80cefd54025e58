#include "robot/moxel_controller.h"

#include "link/vinculo.h"
#include "robot/server_moxel_device.h"
#include "utils/registro.h"
#include "utils/tarea.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;
using moxel::ConnState;

namespace {

// Built outside coroutines: g++ 12 cannot keep a braced list across a suspension.
QJsonObject comando(const QString &cmd) { return QJsonObject{{u"cmd"_s, cmd}}; }

} // namespace

MoxelController::MoxelController(MoxelDevice *device, QSettings *prefs, Reloj &reloj, QObject *parent)
    : QObject(parent)
    , _device(device)
    , _prefs(prefs)
    , _reloj(reloj)
{
    if (_device)
        QObject::connect(_device, &MoxelDevice::status, this, &MoxelController::reaccionar);
    _avisos.tomar();
    _ajustesAvisados = ajustes();
    _loadPrefs();
}

void MoxelController::avisar()
{
    _avisos.revisar();
    QVariantList a = ajustes();
    if (a == _ajustesAvisados)
        return;
    _ajustesAvisados = std::move(a);
    Q_EMIT ajustesChanged();
}

QVariantList MoxelController::ajustes() const
{
    QStringList temas(_temasProactivos.cbegin(), _temasProactivos.cend());
    temas.sort();
    return {_provisioned,
            int(_personality),
            _plant,
            QVariant::fromValue(_proactivity),
            int(_tono),
            QVariant::fromValue(_pairedMoxels),
            _principalId,
            temas,
            _modoNino ? QVariant::fromValue(*_modoNino) : QVariant(),
            _modoNinoDe};
}

MoxelController::~MoxelController() = default;

bool MoxelController::_idValido(const QString &id)
{
    static const QRegularExpression patron(u"^moxel-[0-9a-f]{6}$"_s, QRegularExpression::CaseInsensitiveOption);
    return patron.match(id).hasMatch();
}

void MoxelController::escribir(const QString &clave, const QVariant &valor)
{
    if (_prefs)
        _prefs->setValue(clave, valor);
}

QCoro::Task<> MoxelController::setRobotId(QString id)
{
    QPointer<MoxelController> yo(this);
    id = id.trimmed();
    _guardandoId = true;
    avisar();
    QString canonico;
    if (!id.isEmpty())
        canonico = co_await Vinculo::i().canon(id);
    if (!yo)
        co_return;
    _robotId = canonico;
    escribir(u"robotDeviceId"_s, _robotId);
    if (_prefs)
        _prefs->sync();
    if (auto *servidor = qobject_cast<ServerMoxelDevice *>(_device.data()))
        servidor->setDeviceId(_robotId);
    _guardandoId = false;
    avisar();
}

void MoxelController::elegirRobot(const QString &id) { tarea::lanzar(setRobotId(id)); }

QCoro::Task<> MoxelController::conectar()
{
    if (_device)
        co_await _device->conectar();
}

void MoxelController::reconectar() { tarea::lanzar(conectar()); }

QCoro::Task<> MoxelController::testCmd(QJsonObject cmd)
{
    if (_device)
        co_await _device->testCmd(cmd);
}

QCoro::Task<> MoxelController::ajuste(QJsonObject cmd)
{
    QPointer<MoxelController> yo(this);
    co_await testCmd(cmd);
    if (!yo)
        co_return;
    co_await Pausa{_reloj, this, 250ms};
    if (yo && _device)
        co_await _device->refreshState();
}

QCoro::Task<> MoxelController::_syncAhora()
{
    // The desktop's source answers at once; a source that talks to the robot directly
    // would be bounded by its own deadline.
    try {
        co_await testCmd(comando(u"sync_now"_s));
    } catch (const std::exception &e) {
        qCDebug(lcRobot).noquote() << u"moxel_controller: sync_now (BLE) "_s + QString::fromUtf8(e.what());
    }
}

void MoxelController::empezarFetchesDelRobot() { Q_EMIT refrescarListas(); }

void MoxelController::reaccionar(const DeviceStatus &nuevo)
{
    ++_estadosRecibidos;
    // Only the linked robot's status counts: an id the service reports must never re-point
    // this PC at another robot (the link screen and `setRobotId` are the only ways).
    if (!nuevo.deviceId.isEmpty() && nuevo.deviceId != _robotId) {
        if (!_robotId.isEmpty() && nuevo.deviceId.trimmed().compare(_robotId, Qt::CaseInsensitive) == 0) {
            DeviceStatus mismo = nuevo;
            mismo.deviceId = _robotId;
            reaccionar(mismo);
        } else {
            tarea::lanzar(_aceptarSiEsElVinculado(nuevo, _estadosRecibidos));
        }
        return;
    }
    const bool eraLocal = _status.conn == ConnState::Connected && !_status.remoto;
    _status = nuevo;
    const bool conectadoLocal = nuevo.conn == ConnState::Connected && !nuevo.remoto;

    if (!nuevo.deviceId.isEmpty()) {
        const QString nombre = nuevo.name.isEmpty() ? nuevo.deviceId : nuevo.name;
        recordar(nuevo.deviceId, nombre, nuevo.deviceId == _robotId && _device ? _device->remoteId() : std::nullopt);
    }
    if (conectadoLocal && !nuevo.deviceId.isEmpty() && _prefs) {
        const bool esPrincipal = nuevo.deviceId == _principalId;
        if (esPrincipal == nuevo.principal) {
            _principalEnviado.remove(nuevo.deviceId);
        } else if (!_principalEnviado.contains(nuevo.deviceId)) {
            _principalEnviado.insert(nuevo.deviceId);
            QJsonObject cmd = comando(u"principal"_s);
            cmd.insert(u"v"_s, esPrincipal);
            tarea::lanzar(ajuste(cmd));
        }
    }
    if (conectadoLocal && !eraLocal) {
        if (_device && _device->remoteId() && !_device->remoteId()->isEmpty())
            escribir(u"deviceId"_s, *_device->remoteId());
        if (adoptarAjustesDelRobot(nuevo))
            avisar();
        if (_device) {
            tarea::lanzar(_device->setProactivitySettings(_proactivity));
            tarea::lanzar(_device->setProactiveEnabled(_proactivity.enabled));
        }
        empezarFetchesDelRobot();
    }
    avisar();
}

QCoro::Task<> MoxelController::_aceptarSiEsElVinculado(DeviceStatus nuevo, quint64 turno)
{
    QPointer<MoxelController> yo(this);
    const QString vinculado = _robotId;
    QString canonico;
    if (!vinculado.isEmpty())
        canonico = co_await Vinculo::i().canon(nuevo.deviceId);
    if (!yo)
        co_return;
    if (vinculado.isEmpty() || canonico != _robotId) {
        qCWarning(lcRobot) << "moxel_controller: descarto un estado de otro robot" << nuevo.deviceId.left(40);
        co_return;
    }
    // A newer status arrived while the service was asked: that one is the current state.
    if (turno != _estadosRecibidos) {
        qCDebug(lcRobot) << "moxel_controller: llegó un estado más nuevo; descarto el anterior";
        co_return;
    }
    nuevo.deviceId = _robotId;
    reaccionar(nuevo);
}

bool MoxelController::adoptarAjustesDelRobot(const DeviceStatus &s)
{
    bool cambio = false;
    if (s.rawPersonality) {
        const auto p = moxel::acotado<moxel::Personality>(*s.rawPersonality);
        if (p != _personality) {
            _personality = p;
            escribir(u"pers"_s, int(p));
            cambio = true;
        }
    }
    if (s.rawPlant && !s.rawPlant->isEmpty() && *s.rawPlant != _plant) {
        _plant = *s.rawPlant;
        escribir(u"plant"_s, _plant);
        cambio = true;
    }
    if (s.rawNudge) {
        const auto n = moxel::acotado<moxel::MoxelNudgeCue>(*s.rawNudge);
        if (n != _proactivity.nudgeCue) {
            _proactivity.nudgeCue = n;
            escribir(u"proactivity.nudge_cue"_s, int(n));
            cambio = true;
        }
    }
    if (s.rawTono) {
        const auto t = moxel::acotado<moxel::TonoNotificacion>(*s.rawTono);
        if (t != _tono) {
            _tono = t;
            escribir(u"aviso.tono"_s, int(t));
            cambio = true;
        }
    }
    return cambio;
}

void MoxelController::dispose()
{
    if (_device) {
        QObject::disconnect(_device, nullptr, this, nullptr);
        _device->dispose();
    }
    QObject::disconnect(this, nullptr, nullptr, nullptr);
}
