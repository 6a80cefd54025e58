/*
 * Flattens the notification catalogue into one row per app and filters those rows by name through
 * a proxy model. A new service or a changed catalogue rebuilds the rows in a model reset. A change
 * in which apps are enabled only refreshes the switch role, because that state is asked of the
 * service on each read and is not stored in the rows. The screen's switches go straight to the
 * service and leave the rows alone.
 */
#include "integrations/app_notificaciones_model.h"

void AppNotificacionesModel::setServicio(NotificationService *s)
{
    if (s == _servicio)
        return;
    // The old service is cut off first, or its signals would still rebuild and refresh rows that
    // now belong to the new one.
    if (_servicio)
        disconnect(_servicio, nullptr, this, nullptr);
    _servicio = s;
    if (s) {
        connect(s, &NotificationService::catalogoChanged, this, &AppNotificacionesModel::releer);
        connect(s, &NotificationService::habilitadasChanged, this, &AppNotificacionesModel::avisarActivas);
    }
    releer();
}

void AppNotificacionesModel::releer() { poner(_servicio ? _servicio->catalogo() : NotificationCatalog{}); }

void AppNotificacionesModel::poner(const NotificationCatalog &catalogo)
{
    // The rows are built before the reset begins, so the model is in its reset state only for the
    // move. Two categories with 3 and 4 apps reserve 7 rows in one go.
    QList<Fila> filas;
    qsizetype total = 0;
    for (const NotificationCategory &c : catalogo.categories)
        total += c.apps.size();
    filas.reserve(total);
    for (const NotificationCategory &c : catalogo.categories) {
        for (const AppNotificationItem &a : c.apps)
            filas.append({a.id, a.name, a.name.toLower(), c.name});
    }
    beginResetModel();
    _filas = std::move(filas);
    endResetModel();
}

void AppNotificacionesModel::avisarActivas()
{
    // With no rows the range would end at row -1, which has no valid index.
    if (!_filas.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(_filas.size()) - 1), {Activa});
}

int AppNotificacionesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(_filas.size());
}

QVariant AppNotificacionesModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Fila &f = _filas.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Nombre: return f.nombre;
    case Id: return f.id;
    case Inicial: return f.nombre.left(1).toUpper();
    case Categoria: return f.categoria;
    case Activa: return _servicio && _servicio->habilitada(f.id);
    default: return {};
    }
}

QHash<int, QByteArray> AppNotificacionesModel::roleNames() const
{
    return {{Id, "clave"}, {Nombre, "nombre"}, {Inicial, "inicial"}, {Categoria, "categoria"}, {Activa, "activa"}};
}

void AppNotificacionesFiltro::setConsulta(const QString &texto)
{
    // The query is kept in lower case to match the lower-case names in the rows. Changing "Cal" to
    // "cal" is therefore no change and does not filter again.
    const QString minusculas = texto.toLower();
    if (minusculas == _consulta)
        return;
    _consulta = minusculas;
    Q_EMIT consultaChanged();
    invalidateRowsFilter();
}

bool AppNotificacionesFiltro::filterAcceptsRow(int fila, const QModelIndex &padre) const
{
    if (_consulta.isEmpty())
        return true;
    // Needs an AppNotificacionesModel as its source; with another model no row passes once a query
    // is set.
    const auto *m = qobject_cast<const AppNotificacionesModel *>(sourceModel());
    return m && !padre.isValid() && m->nombreMinusculas(fila).contains(_consulta);
}

AppNotificationsVista::AppNotificationsVista(QObject *parent) : QObject(parent) { _filtro.setSourceModel(&_modelo); }

void AppNotificationsVista::setServicio(NotificationService *s)
{
    if (s == _servicio)
        return;
    _servicio = s;
    _modelo.setServicio(s);
    Q_EMIT servicioChanged();
}

void AppNotificationsVista::toggleApp(const QString &id, bool enabled)
{
    if (_servicio)
        _servicio->toggleApp(id, enabled);
}

void AppNotificationsVista::setAll(bool enabled)
{
    if (_servicio)
        _servicio->setAll(enabled);
}
