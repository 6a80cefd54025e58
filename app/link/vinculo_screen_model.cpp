/*
 * Carries out the steps of the link screen. The main button starts the coroutine that fits the
 * current mode; it awaits a request on the link, then changes the mode or sets the error and calls
 * `avisar` so that QML sees the result. Requests that change something set `_ocupado` while they
 * run, which blocks further edits and most actions. Each coroutine that touches members after an
 * await first checks that the model still exists.
 */
#include "link/vinculo_screen_model.h"

#include "link/vinculo.h"
#include "utils/moxel_name.h"
#include "utils/tarea.h"

using namespace Qt::Literals::StringLiterals;

namespace {
// Shared by the PIN and the mailed code. The texts below spell the 6 out, so they must change
// along with it.
constexpr qsizetype kLargoPin = 6;
}

VinculoScreenModel::VinculoScreenModel(QObject *parent) : QObject(parent) { _avisos.tomar(); }

void VinculoScreenModel::usarVinculo(Vinculo *vinculo) { _vinculo = vinculo; }

// The pointer also reads null once a handed-in link is destroyed, and calls then go to the
// process-wide one.
Vinculo &VinculoScreenModel::vinculo() const { return _vinculo ? *_vinculo : Vinculo::i(); }

void VinculoScreenModel::setRobotId(const QString &id)
{
    // QML may assign the same id again; without this the owner query would start over and leave
    // the current step.
    if (id == _robotId)
        return;
    // Another robot while the screen is shown: its owner state is asked afresh.
    const bool otro = !_robotId.isEmpty();
    _robotId = id;
    Q_EMIT robotIdChanged();
    if (otro)
        consultar();
}

QString VinculoScreenModel::nombreCorto() const { return moxelIdCorto(_robotId); }

QString VinculoScreenModel::titulo() const
{
    switch (_modo) {
    case Modo::Cargando: return {};
    case Modo::SinRed: return u"Sin conexión"_s;
    case Modo::NoExiste: return u"No encontramos ese Moxel"_s;
    case Modo::Crear: return u"Protege a "_s + nombreCorto();
    case Modo::Entrar: return nombreCorto() + u" ya tiene dueño"_s;
    case Modo::Codigo: return u"Revisa tu correo"_s;
    }
    // Reached only with a value outside the enum. The switch has no default, so the compiler can
    // warn when a new mode lacks its text.
    return {};
}

QString VinculoScreenModel::texto() const
{
    switch (_modo) {
    case Modo::Cargando: return {};
    case Modo::SinRed: return u"Para vincular a "_s + nombreCorto() + u" el teléfono necesita internet."_s;
    case Modo::NoExiste:
        return u"Ningún Moxel tiene el ID "_s + nombreCorto()
            + u". Revisa el que muestra la pantalla de Moxel y escríbelo de nuevo."_s;
    case Modo::Crear:
        return QStringLiteral("Crea un PIN de 6 números. Se pedirá a cualquier otro teléfono que quiera vincular "
                              "este Moxel. El correo sirve para recuperarlo si lo olvidas.");
    case Modo::Entrar: return u"Ingresa el PIN de este Moxel para vincularlo a este teléfono."_s;
    case Modo::Codigo:
        // `_email` is empty when no reply gave the owner's address, hence the neutral phrase.
        return u"Enviamos un código a "_s + (_email.isEmpty() ? u"el correo del dueño"_s : _email)
            + u". Vence en 15 minutos. Al cambiar el PIN se desvinculan los demás teléfonos."_s;
    }
    return {};
}

QString VinculoScreenModel::botonPrincipal() const
{
    switch (_modo) {
    case Modo::Cargando: return {};
    case Modo::SinRed: return u"Reintentar"_s;
    case Modo::NoExiste: return u"Escribir otro ID"_s;
    case Modo::Crear: return u"Guardar PIN"_s;
    case Modo::Entrar: return u"Vincular"_s;
    case Modo::Codigo: return u"Cambiar PIN"_s;
    }
    return {};
}

bool VinculoScreenModel::soloDigitos(const QString &v)
{
    // Compares with '0' to '9' because `isDigit` would also take digits of other scripts. "12345"
    // passes, "1234567" fails on length, "12a" on the letter. An empty text passes too, so a field
    // can be cleared.
    return v.size() <= kLargoPin && std::all_of(v.begin(), v.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

// `campo` is one of the model's own text members, written in place. Edits are dropped while a
// request runs, so the fields keep showing what was sent.
void VinculoScreenModel::fijarCampo(QString &campo, const QString &v, bool digitos)
{
    // A rejected edit still notifies, so that a bound field snaps back to the kept text.
    if (!_ocupado && (!digitos || soloDigitos(v)))
        campo = v;
    Q_EMIT camposChanged();
}

void VinculoScreenModel::setPin(const QString &v) { fijarCampo(_pin, v, true); }
void VinculoScreenModel::setPin2(const QString &v) { fijarCampo(_pin2, v, true); }
void VinculoScreenModel::setCodigo(const QString &v) { fijarCampo(_codigo, v, true); }
void VinculoScreenModel::setCorreo(const QString &v) { fijarCampo(_correo, v, false); }

void VinculoScreenModel::ponerError(const QString &e)
{
    _error = e;
    avisar();
}

// The typed `_correo` is kept: only the PINs and the code stop being valid when the step changes.
void VinculoScreenModel::limpiarCampos()
{
    _pin.clear();
    _pin2.clear();
    _codigo.clear();
    Q_EMIT camposChanged();
}

bool VinculoScreenModel::revisarPin()
{
    // Length is enough here, since the setters let nothing but digits into the field.
    if (_pin.size() != kLargoPin) {
        ponerError(u"El PIN lleva 6 números."_s);
        return false;
    }
    if (_pin2 != _pin) {
        ponerError(u"Los dos PIN no coinciden."_s);
        return false;
    }
    return true;
}

QCoro::Task<> VinculoScreenModel::_consultar()
{
    QPointer<VinculoScreenModel> yo(this);
    // Set before the await so that the main button does nothing until the answer is in.
    _modo = Modo::Cargando;
    _error.clear();
    avisar();
    const EstadoDueno e = co_await vinculo().estado(_robotId);
    if (!yo)
        co_return;
    // A missing robot is decided first. After that an empty `dueno` means the question got no
    // answer, true asks for the owner's PIN and false lets the user create one.
    if (e.noExiste)
        _modo = Modo::NoExiste;
    else
        _modo = !e.dueno ? Modo::SinRed : (*e.dueno ? Modo::Entrar : Modo::Crear);
    _email = e.email;
    avisar();
}

// Wraps a request with the busy flag and error handling. QCoro tasks start eagerly, so `pedido` is
// already under way when it gets here and is only awaited.
QCoro::Task<> VinculoScreenModel::correr(QCoro::Task<VincRes> pedido)
{
    QPointer<VinculoScreenModel> yo(this);
    _ocupado = true;
    _error.clear();
    avisar();
    const VincRes r = co_await std::move(pedido);
    // A stored token makes the root replace this screen, possibly before we resume.
    if (!yo)
        co_return;
    _ocupado = false;
    if (r.status != 200) {
        // Someone claimed the robot after the owner query. The PIN typed was meant to be a new
        // one, so it is cleared before asking for the owner's.
        if (r.error() == u"tiene_dueno") {
            limpiarCampos();
            _modo = Modo::Entrar;
        }
        _error = r.mensaje();
    }
    avisar();
}

QCoro::Task<> VinculoScreenModel::_guardarPin()
{
    if (!revisarPin())
        co_return;
    co_await correr(vinculo().reclamar(_robotId, _pin, _correo.trimmed()));
}

// Uses only the first PIN field: `revisarPin` compares two entries, which matters when a PIN is
// chosen, not when a known one is entered.
QCoro::Task<> VinculoScreenModel::_vincular() { co_await correr(vinculo().entrar(_robotId, _pin)); }

QCoro::Task<> VinculoScreenModel::_cambiarPin()
{
    // Both checks run before any request, the code first, so the user sees one error at a time.
    if (_codigo.size() != kLargoPin) {
        ponerError(u"El código lleva 6 números."_s);
        co_return;
    }
    if (!revisarPin())
        co_return;
    co_await correr(vinculo().restablecer(_robotId, _codigo, _pin));
}

// Repeats the busy handling of `correr` because success needs the reply's body and a change of
// mode.
QCoro::Task<> VinculoScreenModel::_olvidePin()
{
    QPointer<VinculoScreenModel> yo(this);
    _ocupado = true;
    _error.clear();
    avisar();
    const VincRes r = co_await vinculo().recuperar(_robotId);
    if (!yo)
        co_return;
    _ocupado = false;
    if (r.status == 200) {
        // The code step reuses the PIN fields for the new PIN, so the attempt typed before must
        // not remain in them.
        limpiarCampos();
        const QJsonValue email = r.json.value(u"email"_s);
        // Without a string in the reply, the address from the owner query stays.
        if (email.isString())
            _email = email.toString();
        _modo = Modo::Codigo;
    } else {
        _error = r.mensaje();
    }
    avisar();
}

void VinculoScreenModel::consultar()
{
    if (!_ocupado)
        tarea::lanzar(_consultar());
}

void VinculoScreenModel::principal()
{
    if (_ocupado)
        return;
    switch (_modo) {
    case Modo::Cargando: return;
    case Modo::SinRed: tarea::lanzar(_consultar()); return;
    // Back to the set-up screen, where the id is typed.
    case Modo::NoExiste: Q_EMIT cancelado(); return;
    case Modo::Crear: tarea::lanzar(_guardarPin()); return;
    case Modo::Entrar: tarea::lanzar(_vincular()); return;
    case Modo::Codigo: tarea::lanzar(_cambiarPin()); return;
    }
}

void VinculoScreenModel::olvidePin()
{
    if (!_ocupado && _modo == Modo::Entrar)
        tarea::lanzar(_olvidePin());
}

// Returns to the PIN step without asking for the owner again; the code step is entered only from
// there.
void VinculoScreenModel::volver()
{
    if (_ocupado)
        return;
    limpiarCampos();
    _error.clear();
    _modo = Modo::Entrar;
    avisar();
}

void VinculoScreenModel::cancelar()
{
    if (!_ocupado)
        Q_EMIT cancelado();
}

// Works even during a request, unlike `cancelar`.
void VinculoScreenModel::ahoraNo() { Q_EMIT saltado(); }
