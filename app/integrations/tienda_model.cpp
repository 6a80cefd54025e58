/*
 * Presents the store's entries to QML as a flat list and filters them by search text and category.
 * TiendaModel holds the list, and its poner replaces everything or only the rows whose state
 * changed; TiendaFiltro sits on top as a proxy and reads the entries straight from the model
 * instead of through roles. Its setters normalise the input, signal the change and then refilter,
 * and coincide makes the decision for each row.
 */
#include "integrations/tienda_model.h"

using namespace Qt::Literals::StringLiterals;

namespace {
// Compares only the id and the two flags that _getIntegraciones fills in; the other fields come
// from the fixed catalogue.
bool mismoEstado(const IntegracionDef &a, const IntegracionDef &b)
{
    return a.id == b.id && a.instalado == b.instalado && a.conectado == b.conectado;
}
} // namespace

// A list has no children, so any valid parent gets zero rows.
int TiendaModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(_lista.size()); }

QString TiendaModel::estado(const IntegracionDef &d)
{
    // The missing setup takes precedence over the platform. A removed entry shows its platform,
    // since there is nothing to configure.
    if (d.instalado && !d.conectado)
        return u"Por configurar"_s;
    switch (d.plataforma) {
    case Tienda::Todos: return u"PC y móvil"_s;
    case Tienda::Pc: return u"PC"_s;
    case Tienda::Movil: return u"Móvil"_s;
    }
    return {};
}

QVariant TiendaModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const IntegracionDef &d = _lista.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Nombre: return d.nombre;
    case Id: return d.id;
    case Categoria: return d.categoria;
    case Descripcion: return d.descripcion;
    case Icono: return d.icono;
    case Color: return d.color;
    case Instalado: return d.instalado;
    case Conectado: return d.conectado;
    // Enums go out as plain numbers, which QML can compare with the Tienda enum values.
    case Plataforma: return int(d.plataforma);
    case Panel: return int(d.panel);
    case PorConfigurar: return d.instalado && !d.conectado;
    case Estado: return estado(d);
    default: return {};
    }
}

QHash<int, QByteArray> TiendaModel::roleNames() const
{
    // QML reserves the word `id`, so the entry's id is exposed as `clave`.
    return {{Id, "clave"},
            {Nombre, "nombre"},
            {Categoria, "categoria"},
            {Descripcion, "descripcion"},
            {Icono, "icono"},
            {Color, "tono"},
            {Instalado, "instalado"},
            {Conectado, "conectado"},
            {Plataforma, "plataforma"},
            {Panel, "panel"},
            {PorConfigurar, "porConfigurar"},
            {Estado, "estado"}};
}

void TiendaModel::poner(const QList<IntegracionDef> &lista)
{
    // A different length resets the whole model. With equal lengths the rows are updated in place,
    // so views can keep their delegates and scroll position.
    if (lista.size() != _lista.size()) {
        beginResetModel();
        _lista = lista;
        endResetModel();
        return;
    }
    for (int i = 0; i < lista.size(); ++i) {
        if (mismoEstado(_lista.at(i), lista.at(i)))
            continue;
        _lista[i] = lista.at(i);
        // `PorConfigurar` and `Estado` are computed from the two flags, so they must be announced
        // along with them.
        Q_EMIT dataChanged(index(i), index(i), {Instalado, Conectado, PorConfigurar, Estado});
    }
}

int TiendaModel::fila(const QString &id) const
{
    for (int i = 0; i < _lista.size(); ++i) {
        if (_lista.at(i).id == id)
            return i;
    }
    return -1;
}

TiendaFiltro::TiendaFiltro(QObject *parent) : QSortFilterProxyModel(parent), _categoria(u"Todas"_s)
{
    // Signals only when emptiness really flips: going from five rows to three changes nothing,
    // from three to none does.
    const auto revisarVacio = [this] {
        if (vacio() == _vacio)
            return;
        _vacio = vacio();
        Q_EMIT vacioChanged();
    };
    // A new filter reaches views as inserted or removed rows and a replaced list as a reset, so
    // several signals lead to the same check.
    connect(this, &QAbstractItemModel::rowsInserted, this, revisarVacio);
    connect(this, &QAbstractItemModel::rowsRemoved, this, revisarVacio);
    connect(this, &QAbstractItemModel::modelReset, this, revisarVacio);
    connect(this, &QAbstractItemModel::layoutChanged, this, revisarVacio);
}

void TiendaFiltro::setBusquedaAbierta(bool abierta)
{
    if (abierta == _abierta)
        return;
    _abierta = abierta;
    Q_EMIT busquedaAbiertaChanged();
    // Closing the search also drops its filters; otherwise the list would stay narrowed with the
    // search no longer open.
    if (!abierta) {
        setConsulta({});
        setCategoria(u"Todas"_s);
    }
}

void TiendaFiltro::setConsulta(const QString &texto)
{
    // coincide lowercases the entry's texts but not the query, so that has to happen here: " GMail
    // " becomes "gmail".
    const QString limpia = texto.trimmed().toLower();
    if (limpia == _consulta)
        return;
    _consulta = limpia;
    Q_EMIT consultaChanged();
    refiltrar();
}

void TiendaFiltro::setCategoria(const QString &categoria)
{
    // An unknown category would match no row, so it is refused and the current one stays.
    if (categoria == _categoria || !categorias().contains(categoria))
        return;
    _categoria = categoria;
    Q_EMIT categoriaChanged();
    refiltrar();
}

void TiendaFiltro::refiltrar() { invalidateRowsFilter(); }

bool TiendaFiltro::coincide(const IntegracionDef &d, const QString &consulta, const QString &categoria)
{
    // The category is a hard condition; after it, one hit in the name, the description or a search
    // word is enough. With "Todas" and "telefono", the notifications entry misses on its name
    // because of the accent in "Teléfono", but its word "telefono" matches.
    if (categoria != u"Todas"_s && categoria != d.categoria)
        return false;
    if (consulta.isEmpty() || d.nombre.toLower().contains(consulta) || d.descripcion.toLower().contains(consulta))
        return true;
    return std::any_of(d.palabras.cbegin(), d.palabras.cend(),
                       [&consulta](const QString &p) { return p.toLower().contains(consulta); });
}

bool TiendaFiltro::filterAcceptsRow(int fila, const QModelIndex &padre) const
{
    // The row number refers to the source model, so it is checked against that list before use;
    // with another kind of source every row is rejected.
    const auto *modelo = qobject_cast<const TiendaModel *>(sourceModel());
    if (!modelo || padre.isValid() || fila < 0 || fila >= modelo->lista().size())
        return false;
    return coincide(modelo->lista().at(fila), _consulta, _categoria);
}
