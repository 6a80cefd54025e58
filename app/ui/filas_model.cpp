#include "ui/filas_model.h"

FilasModel::FilasModel(QList<QByteArray> roles, QObject *parent) : QAbstractListModel(parent), _roles(std::move(roles))
{}

void FilasModel::poner(const QList<QVariantList> &filas)
{
    if (filas == _filas)
        return;
    if (filas.size() != _filas.size()) {
        beginResetModel();
        _filas = filas;
        endResetModel();
        Q_EMIT cuantosChanged();
        return;
    }
    for (int i = 0; i < filas.size(); ++i) {
        QList<int> cambiados;
        for (int r = 0; r < _roles.size(); ++r) {
            if (filas[i].value(r) != _filas[i].value(r))
                cambiados.append(Qt::UserRole + 1 + r);
        }
        if (cambiados.isEmpty())
            continue;
        _filas[i] = filas[i];
        Q_EMIT dataChanged(index(i), index(i), cambiados);
    }
}

QVariant FilasModel::valor(int fila, int rol) const
{
    return fila >= 0 && fila < _filas.size() ? _filas[fila].value(rol - Qt::UserRole - 1) : QVariant();
}

int FilasModel::rowCount(const QModelIndex &padre) const { return padre.isValid() ? 0 : int(_filas.size()); }

QVariant FilasModel::data(const QModelIndex &indice, int rol) const
{
    if (!checkIndex(indice, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    return valor(indice.row(), rol);
}

QHash<int, QByteArray> FilasModel::roleNames() const
{
    QHash<int, QByteArray> nombres;
    for (int r = 0; r < _roles.size(); ++r)
        nombres.insert(Qt::UserRole + 1 + r, _roles[r]);
    return nombres;
}
