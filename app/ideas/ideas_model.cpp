#include "ideas/ideas_model.h"

#include "robot/moxel_controller.h"
#include "utils/tarea.h"

using namespace Qt::Literals::StringLiterals;

IdeasModel::IdeasModel(QObject *parent) : QObject(parent) { _filas.setParent(this); }

void IdeasModel::setController(MoxelController *c)
{
    if (c == _controller)
        return;
    if (_controller)
        disconnect(_controller, nullptr, this, nullptr);
    _controller = c;
    if (c)
        connect(c, &MoxelController::notasChanged, this, &IdeasModel::releer);
    releer();
    Q_EMIT controllerChanged();
}

void IdeasModel::releer()
{
    const QList<Nota> notas = _controller ? _controller->notas() : QList<Nota>{};
    const bool cargando = _controller && _controller->loadingNotas() && notas.isEmpty();
    const bool vacia = !cargando && notas.isEmpty();
    // The spinner or the empty note, and the "write one" button, are rows of the list
    // too: Qt 6.4 never creates a ListView header or footer from a bound component.
    QList<QVariantList> filas;
    if (cargando || vacia)
        filas.append({cargando ? u"cargando"_s : u"vacia"_s, {}, {}, {}, {}, {}, {}});
    for (const GrupoNotas &g : notas::_porDia(notas, _reloj->ahora().date())) {
        filas.append({u"dia"_s, g.dia, {}, {}, {}, {}, {}});
        for (const Nota &n : g.notas)
            filas.append({u"idea"_s, g.dia, n.id, n.texto, n.tema, n.porVoz(), notas::hora(n)});
    }
    filas.append({u"pie"_s, {}, {}, {}, {}, {}, {}});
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

void IdeasModel::iniciar() { QMetaObject::invokeMethod(this, &IdeasModel::refrescar, Qt::QueuedConnection); }

void IdeasModel::refrescar()
{
    if (_controller)
        tarea::lanzar(_controller->fetchNotas());
}

QString IdeasModel::paraGuardar(const QString &texto) { return texto.left(kMaxTexto).trimmed(); }

QCoro::Task<bool> IdeasModel::_guardar(QString texto)
{
    QPointer<IdeasModel> yo(this);
    bool ok = false;
    if (_controller)
        ok = co_await _controller->createNota(paraGuardar(texto));
    if (yo && !ok)
        Q_EMIT aviso(u"No se pudo guardar."_s, true);
    co_return ok;
}

void IdeasModel::guardar(const QString &texto)
{
    tarea::lanzar([](QPointer<IdeasModel> yo, QString t) -> QCoro::Task<> {
        if (yo)
            co_await yo->_guardar(t);
    }(this, texto));
}

void IdeasModel::borrar(const QString &id)
{
    // A failed delete says nothing: the idea simply stays in the list.
    if (_controller)
        tarea::lanzar([](QPointer<MoxelController> c, QString i) -> QCoro::Task<> {
            if (c)
                co_await c->deleteNota(i);
        }(_controller, id));
}
