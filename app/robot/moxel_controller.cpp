/*
 * Keeps the state the screens read about the linked robot and reconciles three sources: the stored
 * preferences, the status records of the device source and the answers of the service. The
 * constructor takes a baseline, then loads preferences; afterwards each accepted status passes
 * through `reaccionar`, which stores it and starts the work due on a new local connection. Methods
 * change fields first and then call `avisar`, which compares against the last notice. Service
 * calls are coroutines that can outlive the controller, so many hold a QPointer to it and test
 * that before touching members again.
 */
#include "robot/moxel_controller.h"

#include "link/vinculo.h"
#include "robot/borrar_elegidos.h"
#include "robot/server_moxel_device.h"
#include "utils/registro.h"
#include "utils/tarea.h"

using namespace Qt::Literals::StringLiterals;
using moxel::ConnState;

namespace {

// Built outside coroutines: g++ 12 cannot keep a braced list across a suspension.
QJsonObject comando(const QString &cmd) { return QJsonObject{{u"cmd"_s, cmd}}; }

} // namespace

MoxelController::MoxelController(MoxelDevice *device, QSettings *prefs, Reloj &reloj, QObject *parent)
    : QObject(parent)
    , _device(device)
    , _ajustes{.prefs = prefs}
    , _servicio(new ServicioRobot(device, reloj, this))
{
    // Connected before the preferences load, because loading may already start reaching the robot
    // and `status` does not repeat earlier records.
    if (_device)
        QObject::connect(_device, &MoxelDevice::status, this, &MoxelController::reaccionar);
    _avisos.tomar();
    // The baseline must precede `_loadPrefs`: taken afterwards, it would already contain the
    // loaded preferences and `ajustesChanged` would not announce them.
    _ajustesAvisados = ajustes();
    _loadPrefs();
}

void MoxelController::avisar()
{
    _avisos.revisar();
    QVariantList a = ajustes();
    if (a == _ajustesAvisados)
        return;
    // Stored before the signal goes out, so a slot that leads back into `avisar` finds no
    // difference and does not emit again.
    _ajustesAvisados = std::move(a);
    Q_EMIT ajustesChanged();
}

QVariantList MoxelController::ajustes() const
{
    // A QSet has no fixed iteration order. Without sorting, two equal sets could give different
    // lists and a false `ajustesChanged`.
    QStringList temas(_temasProactivos.cbegin(), _temasProactivos.cend());
    temas.sort();
    // A preference missing from this list can change without `ajustesChanged` being emitted, so a
    // new one without its own property has to be added here. An unknown child mode becomes an
    // invalid QVariant, which differs from a known mode that is switched off.
    return {_ajustes.provisioned,
            int(_ajustes.personality),
            _ajustes.plant,
            QVariant::fromValue(_ajustes.proactivity),
            int(_ajustes.tono),
            QVariant::fromValue(_ajustes.pairedMoxels),
            _ajustes.principalId,
            temas,
            _modoNino ? QVariant::fromValue(*_modoNino) : QVariant(),
            _modoNinoDe};
}

MoxelController::~MoxelController() = default;

// `id` is taken by value because the coroutine still needs it after its caller has returned. An
// empty or blank id skips the service and is stored as empty, which unlinks the robot.
QCoro::Task<> MoxelController::setRobotId(QString id)
{
    QPointer<MoxelController> yo(this);
    id = id.trimmed();
    // Raised and notified before the wait, so the screen can show the saving state while the
    // service answers.
    _guardandoId = true;
    avisar();
    QString canonico;
    if (!id.isEmpty())
        canonico = co_await Vinculo::i().canon(id);
    if (!yo)
        co_return;
    _ajustes.guardarRobotId(canonico);
    // Only the source that works through the service takes a device id; for other sources the cast
    // yields null. The id is read back from the settings so that both use the stored form.
    if (auto *servidor = qobject_cast<ServerMoxelDevice *>(_device.data()))
        servidor->setDeviceId(_ajustes.robotId);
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

QCoro::Task<> MoxelController::testCmd(QJsonObject cmd) { return _servicio->testCmd(std::move(cmd)); }

QCoro::Task<> MoxelController::ajuste(QJsonObject cmd) { return _servicio->ajuste(std::move(cmd)); }

QCoro::Task<> MoxelController::_syncAhora() { return _servicio->syncAhora(); }

void MoxelController::empezarFetchesDelRobot() { Q_EMIT refrescarListas(); }

void MoxelController::reaccionar(const DeviceStatus &nuevo)
{
    // Each arrival gets a number, even one that is later dropped. `_aceptarSiEsElVinculado` uses
    // it to tell whether its status is still the latest after waiting.
    ++_estadosRecibidos;
    // Only the linked robot's status counts: an id the service reports must never re-point
    // this PC at another robot (the link screen and `setRobotId` are the only ways).
    if (!nuevo.deviceId.isEmpty() && nuevo.deviceId != _ajustes.robotId) {
        const QString &vinculado = _ajustes.robotId;
        // A difference in case or surrounding spaces needs no question to the service. The copy
        // carries the id exactly as linked, so the nested call passes the check above and goes no
        // deeper.
        if (!vinculado.isEmpty() && nuevo.deviceId.trimmed().compare(vinculado, Qt::CaseInsensitive) == 0) {
            DeviceStatus mismo = nuevo;
            mismo.deviceId = vinculado;
            reaccionar(mismo);
        } else {
            tarea::lanzar(_aceptarSiEsElVinculado(nuevo, _estadosRecibidos));
        }
        return;
    }
    // Read before `_status` is overwritten: the comparison further down needs the old state to
    // recognise the moment a local connection begins.
    const bool eraLocal = _status.conn == ConnState::Connected && !_status.remoto;
    _status = nuevo;
    const bool conectadoLocal = nuevo.conn == ConnState::Connected && !nuevo.remoto;

    if (!nuevo.deviceId.isEmpty()) {
        const QString nombre = nuevo.name.isEmpty() ? nuevo.deviceId : nuevo.name;
        recordar(nuevo.deviceId, nombre,
                 nuevo.deviceId == _ajustes.robotId && _device ? _device->remoteId() : std::nullopt);
    }
    // The command goes out once per disagreement, not with every status. If this PC holds the
    // robot as principal and it reports false, `v` = true is sent and the id noted; further false
    // reports send nothing. Once the robot agrees the id is removed, so a later disagreement sends
    // again.
    if (conectadoLocal && !nuevo.deviceId.isEmpty() && _ajustes.prefs) {
        const bool esPrincipal = nuevo.deviceId == _ajustes.principalId;
        if (esPrincipal == nuevo.principal) {
            _principalEnviado.remove(nuevo.deviceId);
        } else if (!_principalEnviado.contains(nuevo.deviceId)) {
            _principalEnviado.insert(nuevo.deviceId);
            QJsonObject cmd = comando(u"principal"_s);
            cmd.insert(u"v"_s, esPrincipal);
            tarea::lanzar(ajuste(cmd));
        }
    }
    // Runs only on the change to a local connection, which includes a switch from remote to local.
    // Repeated statuses of the same connection skip it, otherwise each would send the settings and
    // refresh the lists again.
    if (conectadoLocal && !eraLocal) {
        if (_device)
            _ajustes.guardarDeviceId(_device->remoteId());
        if (_ajustes.adoptarDelRobot(nuevo))
            avisar();
        if (_device) {
            tarea::lanzar(_device->setProactivitySettings(_ajustes.proactivity));
            tarea::lanzar(_device->setProactiveEnabled(_ajustes.proactivity.enabled));
        }
        empezarFetchesDelRobot();
    }
    avisar();
}

// With no linked robot the status is dropped without asking the service.
QCoro::Task<> MoxelController::_aceptarSiEsElVinculado(DeviceStatus nuevo, quint64 turno)
{
    QPointer<MoxelController> yo(this);
    const QString vinculado = _ajustes.robotId;
    QString canonico;
    if (!vinculado.isEmpty())
        canonico = co_await Vinculo::i().canon(nuevo.deviceId);
    if (!yo)
        co_return;
    // Compared with the id as it is now, not the one read before the wait: the user may have
    // linked another robot meanwhile. For the turn check below, a status numbered 5 is dropped if
    // number 6 came in during the wait.
    if (vinculado.isEmpty() || canonico != _ajustes.robotId) {
        qCWarning(lcRobot) << "moxel_controller: descarto un estado de otro robot" << nuevo.deviceId.left(40);
        co_return;
    }
    // A newer status arrived while the service was asked: that one is the current state.
    if (turno != _estadosRecibidos) {
        qCDebug(lcRobot) << "moxel_controller: llegó un estado más nuevo; descarto el anterior";
        co_return;
    }
    // With the linked id written in, `reaccionar` accepts the status directly instead of launching
    // this check again.
    nuevo.deviceId = _ajustes.robotId;
    reaccionar(nuevo);
}

void MoxelController::dispose()
{
    // The device is disconnected first, so nothing it emits while being disposed reaches
    // `reaccionar`. After that the controller's own listeners are cut off too.
    if (_device) {
        QObject::disconnect(_device, nullptr, this, nullptr);
        _device->dispose();
    }
    QObject::disconnect(this, nullptr, nullptr, nullptr);
}

void MoxelController::_loadPrefs()
{
    if (!_ajustes.prefs)
        return;
    // The id is read first because the fetches below ask for `deviceId()`, which falls back to the
    // stored id until a status arrives.
    _ajustes.leerRobotId();
    // An id stored before it was canonical (capitals, short form) is replaced by the
    // service's form.
    if (!_ajustes.robotId.isEmpty() && !AjustesRobot::esCanonico(_ajustes.robotId))
        elegirRobot(_ajustes.robotId);
    _ajustes.leerRobotsVistos();
    if (!_ajustes.robotId.isEmpty())
        avisar();
    // Local values come before the service's: `_fetchConfigServidor` later overwrites the city and
    // country read here.
    _ajustes.leerProactividad();
    tarea::lanzar(_fetchConfigServidor());
    tarea::lanzar(_fetchTemasProactivos());

    if (!_ajustes.leerProvision()) {
        if (auto *servidor = qobject_cast<ServerMoxelDevice *>(_device.data()); servidor && !_ajustes.robotId.isEmpty())
            servidor->setDeviceId(_ajustes.robotId);
        avisar();
        return;
    }
    // Set up by an earlier companion app on this PC: adopt what it learnt.
    avisar();
    Q_EMIT refrescarListas();
    const QString conocido = _ajustes.deviceIdConocido();
    if (!conocido.isEmpty() && _device)
        tarea::lanzar(_device->connectKnown(conocido));
}

void MoxelController::_persist() { _ajustes.guardar(_device ? _device->remoteId() : std::nullopt); }

void MoxelController::recordar(const QString &id, const QString &nombre, const std::optional<QString> &remoteId)
{
    // The settings answer false when there is nothing to announce, which keeps a stream of equal
    // statuses from sending the group to the service each time.
    if (!_ajustes.recordar(id, nombre, remoteId))
        return;
    tarea::lanzar(_servicio->sincronizarGrupo(_ajustes.idsRecordados()));
    avisar();
}

QCoro::Task<> MoxelController::_fetchConfigServidor()
{
    QPointer<MoxelController> yo(this);
    const auto lugar = co_await _servicio->leerLugar(deviceId());
    if (!yo || !lugar)
        co_return;
    // An empty field does not erase the local one: with an empty city and country "peru", the
    // stored city stays and only the country changes.
    if (!lugar->city.isEmpty())
        _ajustes.proactivity.city = lugar->city;
    if (!lugar->country.isEmpty())
        _ajustes.proactivity.country = lugar->country;
    _persist();
    avisar();
}

QCoro::Task<> MoxelController::_fetchTemasProactivos()
{
    QPointer<MoxelController> yo(this);
    auto temas = co_await _servicio->leerTemasProactivos(deviceId());
    // Without an answer the previous topics stay, at first just "news".
    if (!yo || !temas)
        co_return;
    _temasProactivos = std::move(*temas);
    avisar();
}

QCoro::Task<> MoxelController::fetchModoNino()
{
    QPointer<MoxelController> yo(this);
    // Kept from before the wait because `deviceId()` can change meanwhile; `_modoNinoDe` must name
    // the robot that was asked about.
    const QString id = deviceId();
    if (id.isEmpty())
        co_return;
    const auto modo = co_await _servicio->leerModoNino(id);
    if (!yo)
        co_return;
    if (modo) {
        _modoNino = modo;
        _modoNinoDe = id;
    }
    // What the robot itself reports wins over the service's copy.
    if (_status.nino && _status.conn == ConnState::Connected) {
        // Only the on/off flag is replaced; name and age stay as held, or take their defaults when
        // no copy exists.
        ModoNino m = _modoNino.value_or(ModoNino{});
        m.activo = *_status.nino;
        _modoNino = m;
        _modoNinoDe = id;
    }
    avisar();
}

QCoro::Task<> MoxelController::setCountry(QString country)
{
    _ajustes.proactivity.country = country;
    avisar();
    if (_device)
        co_await _device->setProactivitySettings(_ajustes.proactivity);
    _persist();
    if (_ajustes.robotId.isEmpty())
        co_return;
    // The service call takes country and city together, so the current city goes along unchanged.
    co_await _servicio->cambiarLugar(_ajustes.robotId, country, _ajustes.proactivity.city);
}

void MoxelController::setCity(const QString &city)
{
    _ajustes.proactivity.city = city;
    _persist();
    avisar();
    if (_device)
        tarea::lanzar(_device->setProactivitySettings(_ajustes.proactivity));
}

QCoro::Task<> MoxelController::fetchAviso()
{
    QPointer<MoxelController> yo(this);
    if (_ajustes.robotId.isEmpty())
        co_return;
    const auto minutos = co_await _servicio->leerAviso(_ajustes.robotId);
    // A failed read leaves the minutes already shown.
    if (!yo || !minutos)
        co_return;
    _avisoMin = *minutos;
    avisar();
}

QCoro::Task<bool> MoxelController::setAviso(int minutos)
{
    QPointer<MoxelController> yo(this);
    if (_ajustes.robotId.isEmpty())
        co_return false;
    // The new value shows at once and is taken back if the service refuses: going from 10 to 30, a
    // refusal returns the screen to 10. Without a linked robot the method answers false and
    // changes nothing.
    const int antes = _avisoMin;
    _avisoMin = minutos;
    avisar();
    const bool ok = co_await _servicio->cambiarAviso(_ajustes.robotId, minutos);
    if (!ok && yo) {
        _avisoMin = antes;
        avisar();
    }
    co_return ok;
}

QCoro::Task<> MoxelController::_refrescarTrasBorrar()
{
    // Tasks start at once; awaiting them one after the other waits for all together.
    std::vector<QCoro::Task<>> lecturas;
    for (const auto &releer : _releerTrasBorrar)
        lecturas.push_back(releer());
    for (auto &lectura : lecturas)
        co_await std::move(lectura);
}

QCoro::Task<QString> MoxelController::borrarElegidos(QStringList ids)
{
    QPointer<MoxelController> yo(this);
    const QString respuesta = co_await pedirBorrado(deviceId(), std::move(ids));
    // A non-empty answer is the text to show for a deletion that did not go through, so nothing is
    // read again.
    if (!respuesta.isEmpty() || !yo)
        co_return respuesta;
    // The panel may have deleted movements and reminders: both lists are read again,
    // then the robot hears of the change.
    co_await _refrescarTrasBorrar();
    // Tested again because the controller may have gone while the lists were being read.
    if (yo)
        tarea::lanzar(_syncAhora());
    co_return respuesta;
}
