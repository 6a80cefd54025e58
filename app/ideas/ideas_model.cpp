/*
 * Turns the service's ideas into flat rows for one list and passes the user's changes back to it.
 * Each notasChanged runs releer, which rebuilds the rows whole; guardar and borrar never touch the
 * rows, they wait for the service to re-read its list.
 */
#include "ideas/ideas_model.h"

#include "ideas/notas_service.h"
#include "ui/desktop_nav.h"
#include "utils/tarea.h"

using namespace Qt::Literals::StringLiterals;

// The member is destroyed before the QObject base, so it has left the child list by then and is
// not deleted twice.
IdeasModel::IdeasModel(QObject *parent) : QObject(parent) { _filas.setParent(this); }

void IdeasModel::setServicio(NotasService *c)
{
    if (c == _servicio)
        return;
    if (_servicio)
        disconnect(_servicio, nullptr, this, nullptr);
    _servicio = c;
    if (c)
        connect(c, &NotasService::notasChanged, this, &IdeasModel::releer);
    releer();
    Q_EMIT servicioChanged();
}

void IdeasModel::releer()
{
    const QList<Nota> notas = _servicio ? _servicio->notas() : QList<Nota>{};
    const bool cargando = _servicio && _servicio->loadingNotas() && notas.isEmpty();
    const bool vacia = !cargando && notas.isEmpty();
    // The spinner or the empty note, and the "write one" button, are rows of the list
    // too: Qt 6.4 never creates a ListView header or footer from a bound component.
    QList<QVariantList> filas;
    // Each row has seven values in the order of the names given to _filas, tipo first.
    if (cargando || vacia)
        filas.append({cargando ? FilaCargando : FilaVacia, {}, {}, {}, {}, {}, {}});
    for (const GrupoNotas &g : notas::_porDia(notas, _reloj->ahora().date())) {
        filas.append({FilaDia, g.dia, {}, {}, {}, {}, {}});
        for (const Nota &n : g.notas)
            filas.append({FilaIdea, g.dia, n.id, n.texto, n.tema, n.porVoz(), notas::hora(n)});
    }
    filas.append({FilaPie, {}, {}, {}, {}, {}, {}});
    _filas.poner(filas);
    if (cargando != _cargando) {
        _cargando = cargando;
        Q_EMIT cargandoChanged();
    }
    if (vacia != _vacia) {
        _vacia = vacia;
        Q_EMIT vaciaChanged();
    }
}

// Queued, so the read starts from the event loop; Qt drops the call if the model is destroyed
// first.
void IdeasModel::iniciar() { QMetaObject::invokeMethod(this, &IdeasModel::refrescar, Qt::QueuedConnection); }

void IdeasModel::refrescar()
{
    if (_servicio)
        tarea::lanzar(_servicio->fetchNotas());
}

int IdeasModel::vistaPedida()
{
    const QString vista = DesktopNav::instancia().tomarVista(u"Ideas"_s);
    if (vista == u"nueva"_s)
        return VistaNueva;
    return vista == u"borrar"_s ? VistaBorrar : VistaNinguna;
}

// Cut first, trimmed after: 10 leading spaces and 400 letters leave 390 letters.
QString IdeasModel::paraGuardar(const QString &texto) { return texto.left(kMaxTexto).trimmed(); }

QCoro::Task<bool> IdeasModel::_guardar(QString texto)
{
    // The model may be destroyed while the request travels, so yo is checked before the signal.
    // Having no service, or blank text, which createNota refuses, ends in the same notice.
    QPointer<IdeasModel> yo(this);
    bool ok = false;
    if (_servicio)
        ok = co_await _servicio->createNota(paraGuardar(texto));
    if (yo && !ok)
        Q_EMIT aviso(u"No se pudo guardar."_s, true);
    co_return ok;
}

void IdeasModel::guardar(const QString &texto)
{
    // The values go in as parameters because a coroutine copies those into its frame; captures
    // would die with the temporary lambda at the first suspension.
    tarea::lanzar([](QPointer<IdeasModel> yo, QString t) -> QCoro::Task<> {
        if (yo)
            co_await yo->_guardar(t);
    }(this, texto));
}

void IdeasModel::borrar(const QString &id)
{
    // A failed delete says nothing: the idea simply stays in the list.
    if (_servicio)
        tarea::lanzar([](QPointer<NotasService> c, QString i) -> QCoro::Task<> {
            if (c)
                co_await c->deleteNota(i);
        }(_servicio, id));
}
