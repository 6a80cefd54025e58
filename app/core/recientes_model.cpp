/*
 * Shows the workspace's recent files as a flat list. Every signal from the workspace leads to one
 * full reading, which builds new rows, compares them with the kept ones and notifies only on a
 * difference. The views read the finished texts from those rows, so nothing is formatted while
 * drawing.
 */
#include "core/recientes_model.h"

#include "utils/seguir.h"
#include "utils/tarea.h"
#include "workspace/archivos_texto.h"

using namespace Qt::Literals::StringLiterals;

// Keeping the first text here means the first reading signals only if it has really changed.
RecientesModel::RecientesModel(QObject *parent) : QAbstractListModel(parent) { _vacio = vacio(); }

void RecientesModel::setWorkspace(WorkspaceService *ws)
{
    if (!seguir(_workspace, ws, this, &WorkspaceService::archivosChanged, &RecientesModel::releer))
        return;
    if (ws) {
        // Becoming ready or failing changes the placeholder text even when the files stay the
        // same.
        connect(ws, &WorkspaceService::listoChanged, this, &RecientesModel::releer);
        connect(ws, &WorkspaceService::errorChanged, this, &RecientesModel::releer);
    }
    Q_EMIT workspaceChanged();
    releer();
}

void RecientesModel::releer()
{
    QList<Fila> filas;
    if (_workspace) {
        const QDateTime ahora = _reloj->ahora();
        for (const WsFile &f : _workspace->recientes())
            filas.append({f.name(), iconoDe(f.kind()), tipoDe(f) + u" · "_s + cuandoLegible(f.modified, ahora), f.path,
                          tamanoLegible(f.size), colorDe(f.kind())});
    }
    // The comparison includes the formatted time, so a file whose age now reads differently counts
    // as changed though the file itself did not.
    if (filas != _filas) {
        // Another row count needs a full reset. With an equal count the views can keep their items
        // and just read them again; the lists differ, so there is at least one row and both
        // indexes are valid.
        const bool otroTamano = filas.size() != _filas.size();
        if (otroTamano) {
            beginResetModel();
            _filas = std::move(filas);
            endResetModel();
            Q_EMIT cuantosChanged();
        } else {
            _filas = std::move(filas);
            Q_EMIT dataChanged(index(0), index(int(_filas.size()) - 1));
        }
    }
    if (QString v = vacio(); v != _vacio) {
        _vacio = std::move(v);
        Q_EMIT vacioChanged();
    }
}

QString RecientesModel::vacio() const
{
    // Not being ready comes before an error, so an error text appears only once the workspace is
    // ready.
    if (!_workspace || !_workspace->listo())
        return u"Preparando el workspace…"_s;
    if (!_workspace->error().isEmpty())
        return _workspace->error();
    return u"El workspace esta vacio.\nCrea algo desde Archivos."_s;
}

QString RecientesModel::gestor() const
{
    return _workspace && _workspace->plataforma() == Plataforma::Windows ? u"Explorador"_s : u"Archivos"_s;
}

void RecientesModel::revelarRaiz() const
{
    // The continuation drops the result: nothing here reacts to whether the folder was shown.
    if (_workspace)
        tarea::lanzar(_workspace->revelar(_workspace->root()).then([](std::optional<bool>) {}));
}

void RecientesModel::abrir(const QString &ruta) const
{
    if (_workspace)
        _workspace->abrir(ruta);
}

// Rows have no children, so a valid parent must answer 0.
int RecientesModel::rowCount(const QModelIndex &padre) const { return padre.isValid() ? 0 : int(_filas.size()); }

QVariant RecientesModel::data(const QModelIndex &indice, int rol) const
{
    // Turns away invalid, out-of-range and foreign indexes before the row is looked up.
    if (!checkIndex(indice, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Fila &f = _filas.at(indice.row());
    switch (rol) {
    case Nombre: return f.nombre;
    case Icono: return f.icono;
    case Cuando: return f.cuando;
    case Ruta: return f.ruta;
    case Tamano: return f.tamano;
    case Tinte: return f.tinte;
    case Fondo: {
        QColor fondo = f.tinte;
        // The background is the row's own tint at 14% opacity, so it follows the file kind without
        // a second colour table.
        fondo.setAlphaF(0.14F);
        return fondo;
    }
    default: return {};
    }
}

QHash<int, QByteArray> RecientesModel::roleNames() const
{
    return {{Nombre, "nombre"}, {Icono, "icono"}, {Cuando, "cuando"}, {Ruta, "ruta"},
            {Tamano, "tamano"}, {Tinte, "tinte"}, {Fondo, "fondo"}};
}
