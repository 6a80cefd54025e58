/*
 * Backs the delete panel with a list model that holds its own copy of one request's options, so
 * later changes in the controller don't touch the rows. A new request arrives through
 * alCambiarPanel, taps change the marks, and both delete buttons pass their ids to borrar, which
 * awaits the answer and records what is gone. When no id remains, a delayed close is set up. The
 * request number in _pedido ties it together: late answers and late closes compare it before they
 * act.
 */
#include "agent/panel_borrar.h"

#include "utils/seguir.h"
#include "utils/tarea.h"

using namespace Qt::Literals::StringLiterals;

PanelBorrarModel::PanelBorrarModel(QObject *parent) : QAbstractListModel(parent) { _avisos.tomar(); }

// A pending close is withdrawn here through _reloj, a plain pointer, so a clock given to usarReloj
// must outlive the model.
PanelBorrarModel::~PanelBorrarModel() { cancelarCierre(); }

void PanelBorrarModel::setPanel(PanelController *panel)
{
    if (!seguir(_panel, panel, this, &PanelController::pedidoChanged, &PanelBorrarModel::alCambiarPanel))
        return;
    // The panel may already be showing a request when it is assigned, so load it now instead of
    // waiting for the next pedidoChanged.
    alCambiarPanel();
    Q_EMIT panelChanged();
    avisar();
}

void PanelBorrarModel::setController(MoxelController *c)
{
    if (_controller == c)
        return;
    _controller = c;
    Q_EMIT controllerChanged();
    avisar();
}

void PanelBorrarModel::alCambiarPanel()
{
    if (!_panel || _panel->tipo() != PanelController::PanelTipo::Borrar || _panel->pedido() == _pedido)
        return;
    // Must come before _pedido is updated: the delayed close compares request numbers, and once
    // both match the new request it would close the new panel.
    cancelarCierre();
    beginResetModel();
    _pedido = _panel->pedido();
    _opciones = _panel->opciones();
    _titulo = _panel->tituloBorrar();
    _marcados.clear();
    _borrados.clear();
    // A delete of the previous request may still be running. It leaves the flag alone when it sees
    // another number, so the flag has to be cleared here.
    _ocupado = false;
    _error.clear();
    endResetModel();
    avisar();
}

QString PanelBorrarModel::titulo() const { return _titulo.isEmpty() ? u"¿Cuál borro?"_s : _titulo; }

QString PanelBorrarModel::textoBorrar() const
{
    return _marcados.isEmpty() ? u"Borrar"_s : u"Borrar "_s + QString::number(_marcados.size());
}

QString PanelBorrarModel::textoBorrarTodos() const
{
    return u"Borrar todos ("_s + QString::number(restantes().size()) + u")"_s;
}

QStringList PanelBorrarModel::restantes() const
{
    QStringList r;
    for (const OpcionBorrar &o : _opciones) {
        if (!_borrados.contains(o.id) && !r.contains(o.id))
            r << o.id;
    }
    return r;
}

QStringList PanelBorrarModel::marcados() const
{
    // Walks the options because a QSet has no order, and drops repeats so that an id is sent once.
    QStringList r;
    for (const OpcionBorrar &o : _opciones) {
        if (_marcados.contains(o.id) && !r.contains(o.id))
            r << o.id;
    }
    return r;
}

void PanelBorrarModel::alternar(int fila)
{
    if (fila < 0 || fila >= _opciones.size())
        return;
    const QString id = _opciones.at(fila).id;
    if (_borrados.contains(id))
        return;
    // remove() is true when the id was marked, so this one test toggles it.
    if (!_marcados.remove(id))
        _marcados.insert(id);
    // Two rows may carry the same id; both follow the mark.
    Q_EMIT dataChanged(index(0), index(int(_opciones.size()) - 1), {Marcado});
    avisar();
}

void PanelBorrarModel::borrarMarcados() { tarea::lanzar(borrar(marcados())); }

void PanelBorrarModel::borrarTodos() { tarea::lanzar(borrar(restantes())); }

void PanelBorrarModel::cerrar()
{
    if (_panel)
        _panel->cerrar();
}

// Takes the ids by value because the coroutine outlives the caller's temporary list.
QCoro::Task<> PanelBorrarModel::borrar(QStringList ids)
{
    if (ids.isEmpty() || _ocupado)
        co_return;
    // Both are kept before the await: afterwards the model may be destroyed, so yo is tested
    // before any member is read.
    QPointer<PanelBorrarModel> yo(this);
    const int pedido = _pedido;
    _ocupado = true;
    _error.clear();
    avisar();

    // An empty answer means success, so this text stands as the error when there is neither a
    // _borrador nor a controller.
    QString respuesta = u"No hay Moxel conectado."_s;
    try {
        if (_borrador)
            respuesta = co_await _borrador(ids);
        else if (_controller)
            respuesta = co_await _controller->borrarElegidos(ids);
    } catch (...) {
        // The busy flag must not stay set for good.
        respuesta = u"No pude borrarlo."_s;
    }
    // A newer request took the panel meanwhile: this answer is about options gone.
    if (!yo || _pedido != pedido)
        co_return;
    _ocupado = false;
    _error = respuesta;
    if (respuesta.isEmpty()) {
        for (const QString &id : std::as_const(ids)) {
            _borrados.insert(id);
            _marcados.remove(id);
        }
    }
    // No roles are named because a success changes both the mark and the deleted state.
    if (!_opciones.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(_opciones.size()) - 1));
    avisar();
    // With a, b, c offered and a, b deleted, c remains and the panel stays open. An error also
    // keeps it open, with the marks intact for another try.
    if (respuesta.isEmpty() && restantes().isEmpty())
        cerrarLuego();
}

void PanelBorrarModel::cerrarLuego()
{
    cancelarCierre();
    QPointer<PanelBorrarModel> yo(this);
    _cierre = _reloj->despues(kEsperaCierre, this, [yo] {
        if (!yo)
            return;
        // This id has fired; zero keeps cancelarCierre from cancelling it later.
        yo->_cierre = 0;
        // Only the request this panel finished; a newer one stays for the user.
        if (yo->_panel && yo->_panel->pedido() == yo->_pedido)
            yo->_panel->cerrar();
    });
}

void PanelBorrarModel::cancelarCierre()
{
    if (_cierre)
        _reloj->cancelar(_cierre);
    _cierre = 0;
}

QString PanelBorrarModel::iconoDe(const QString &dom)
{
    if (dom == u"fin")
        return u"payments"_s;
    if (dom == u"correo")
        return u"mark_email_unread"_s;
    return u"event"_s;
}

int PanelBorrarModel::rowCount(const QModelIndex &padre) const { return padre.isValid() ? 0 : int(_opciones.size()); }

QVariant PanelBorrarModel::data(const QModelIndex &indice, int rol) const
{
    if (!checkIndex(indice, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const OpcionBorrar &o = _opciones.at(indice.row());
    const bool borrado = _borrados.contains(o.id);
    switch (rol) {
    case Etiqueta: return o.label;
    case Cuando: return o.cuando;
    case Icono: return iconoDe(o.dom);
    // borrar takes deleted ids out of _marcados so the button's count drops, yet their rows still
    // show as checked.
    case Marcado: return borrado || _marcados.contains(o.id);
    case Borrado: return borrado;
    // Finance green, mail blue, the rest (events) gold.
    case Tono: return int(o.dom == u"fin" ? Tinte::Verde : o.dom == u"correo" ? Tinte::Azul : Tinte::Oro);
    default: return {};
    }
}

QHash<int, QByteArray> PanelBorrarModel::roleNames() const
{
    // A new role needs an entry here as well as a case in data() before QML can read it by name.
    return {{Etiqueta, "etiqueta"}, {Cuando, "cuando"},   {Icono, "icono"},
            {Marcado, "marcado"},   {Borrado, "borrado"}, {Tono, "tono"}};
}
