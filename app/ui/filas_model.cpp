/*
 * Serves rows of variants to views, one column per role, and updates them with narrow notices.
 * When the row count changes, poner() replaces a single block in the middle; when it stays the
 * same, it compares cell by cell. Views read through data(), which checks the index and leaves the
 * lookup to valor().
 */
#include "ui/filas_model.h"

#include <algorithm>

FilasModel::FilasModel(QList<QByteArray> roles, QObject *parent) : QAbstractListModel(parent), _roles(std::move(roles))
{}

void FilasModel::poner(const QList<QVariantList> &filas)
{
    if (filas == _filas)
        return;
    if (filas.size() != _filas.size()) {
        // Only the rows between the unchanged start and end go and come: a reset would
        // throw away every delegate and take a list view back to its top.
        const qsizetype menor = std::min(filas.size(), _filas.size());
        qsizetype antes = 0;
        while (antes < menor && filas[antes] == _filas[antes])
            ++antes;
        qsizetype despues = 0;
        // The bound keeps the equal start and end from claiming the same row: going from [A, A] to
        // [A, A, A], antes is 2 and despues stays 0, so one row is inserted at 2.
        while (despues < menor - antes && filas[filas.size() - 1 - despues] == _filas[_filas.size() - 1 - despues])
            ++despues;
        // Going from [A, B, C, D] to [A, X, D], antes and despues are both 1: rows 1 to 2 are
        // removed, then X is inserted at 1. The last row given to the begin calls is inclusive,
        // hence the - 1.
        if (_filas.size() - despues > antes) {
            beginRemoveRows({}, int(antes), int(_filas.size() - despues - 1));
            _filas.remove(antes, _filas.size() - despues - antes);
            endRemoveRows();
        }
        if (filas.size() - despues > antes) {
            beginInsertRows({}, int(antes), int(filas.size() - despues - 1));
            _filas.insert(antes, filas.size() - despues - antes, {});
            std::copy(filas.cbegin() + antes, filas.cend() - despues, _filas.begin() + antes);
            endInsertRows();
        }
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
        // Stored before the signal, since views read the new values back while it is being
        // emitted.
        _filas[i] = filas[i];
        Q_EMIT dataChanged(index(i), index(i), cambiados);
    }
}

QVariant FilasModel::valor(int fila, int rol) const
{
    // A role outside the list, such as Qt::DisplayRole, gives a column out of range, for which
    // QList::value() returns an invalid variant.
    return fila >= 0 && fila < _filas.size() ? _filas[fila].value(rol - Qt::UserRole - 1) : QVariant();
}

// A valid parent is itself a row, and rows of a flat list have no children.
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
