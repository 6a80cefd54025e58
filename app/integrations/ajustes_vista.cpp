/*
 * Backs the settings screen: the reminder chips and the field with the robot's id. Both follow the
 * controller's signals, and changes go to it as launched tasks. The derived flags are kept as
 * copies, so their signals go out only when the value really differs. abrir loads the field and
 * asks for the current reminder.
 */
#include "integrations/ajustes_vista.h"

#include "utils/tarea.h"

using namespace Qt::Literals::StringLiterals;

namespace {
// The controller puts the chip back itself when the service refuses.
QCoro::Task<> cambiarAviso(QPointer<MoxelController> c, int minutos) { (void)co_await c->setAviso(minutos); }
} // namespace

int AvisoOpcionesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(kMinutos.size());
}

// Two values have wording of their own; 15, for example, would give "15 min antes".
QString AvisoOpcionesModel::etiqueta(int minutos)
{
    if (minutos == 0)
        return u"A la hora"_s;
    if (minutos == 60)
        return u"1 hora antes"_s;
    return u"%1 min antes"_s.arg(minutos);
}

QVariant AvisoOpcionesModel::data(const QModelIndex &index, int role) const
{
    // Keeps the at() below within range, since the row comes from the view.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const int m = kMinutos.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Etiqueta: return etiqueta(m);
    case Minutos: return m;
    case Elegida: return m == _actual;
    default: return {};
    }
}

QHash<int, QByteArray> AvisoOpcionesModel::roleNames() const
{
    return {{Minutos, "minutos"}, {Etiqueta, "etiqueta"}, {Elegida, "elegida"}};
}

void AvisoOpcionesModel::setActual(int minutos)
{
    if (minutos == _actual)
        return;
    _actual = minutos;
    // Both the chip that was chosen and the new one change, so the whole range is announced,
    // limited to the Elegida role.
    Q_EMIT dataChanged(index(0), index(int(kMinutos.size()) - 1), {Elegida});
}

AjustesVista::AjustesVista(QObject *parent) : QObject(parent) {}

// The pending callback captures this, so it is cancelled before the view goes.
AjustesVista::~AjustesVista() { _reloj->cancelar(_ocultar); }

void AjustesVista::setController(MoxelController *c)
{
    if (c == _controller)
        return;
    if (_controller)
        disconnect(_controller, nullptr, this, nullptr);
    _controller = c;
    if (c) {
        connect(c, &MoxelController::avisoMinChanged, this, &AjustesVista::alCambiarAviso);
        // The text is the same, but calling setTexto again recomputes puedeGuardar against the new
        // id.
        connect(c, &MoxelController::robotIdChanged, this, [this] { setTexto(_texto); });
    }
    alCambiarAviso();
    Q_EMIT controllerChanged();
}

void AjustesVista::alCambiarAviso()
{
    _avisos.setActual(_controller ? _controller->avisoMin() : -1);
    if (sinAviso() != _sinAviso) {
        _sinAviso = sinAviso();
        Q_EMIT sinAvisoChanged();
    }
}

// Spaces around the id do not count as a change, and without a controller there is nothing to
// save.
bool AjustesVista::puedeGuardar() const { return _controller && _texto.trimmed() != _controller->robotId(); }

void AjustesVista::setTexto(const QString &texto)
{
    if (texto != _texto) {
        _texto = texto;
        Q_EMIT textoChanged();
    }
    // Outside the block above on purpose: the controller's id can change while the text does not.
    if (puedeGuardar() != _puedeGuardar) {
        _puedeGuardar = puedeGuardar();
        Q_EMIT puedeGuardarChanged();
    }
}

void AjustesVista::abrir()
{
    if (!_controller)
        return;
    setTexto(_controller->robotId());
    tarea::lanzar(_controller->fetchAviso());
}

void AjustesVista::elegirAviso(int minutos)
{
    if (_controller && AvisoOpcionesModel::kMinutos.contains(minutos))
        tarea::lanzar(cambiarAviso(_controller, minutos));
}

void AjustesVista::setGuardado(bool guardado)
{
    if (guardado == _guardado)
        return;
    _guardado = guardado;
    Q_EMIT guardadoChanged();
}

void AjustesVista::_guardarId()
{
    // This also guarantees the controller that guardar uses without a check.
    if (!puedeGuardar())
        return;
    tarea::lanzar(guardar(_texto.trimmed()));
    setGuardado(true);
    // A second save restarts the wait; otherwise the first one's callback would hide the mark too
    // early.
    _reloj->cancelar(_ocultar);
    _ocultar = _reloj->despues(kGuardadoVisible, this, [this] {
        _ocultar = 0;
        setGuardado(false);
    });
}

QCoro::Task<> AjustesVista::guardar(QString id)
{
    // The view and the controller can each disappear during the wait, so both are watched.
    QPointer<AjustesVista> yo(this);
    QPointer<MoxelController> c = _controller;
    co_await c->setRobotId(id);
    // The field shows what the controller stored (its canonical form of the id).
    if (yo && c)
        setTexto(c->robotId());
}
