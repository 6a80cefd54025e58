/*
 * Serves a flat list of ready-made rows to QML as a read-only model. The whole list is swapped
 * inside a model reset, and the row count and role values are then answered from that same list.
 */
#include "workspace/filas_archivos.h"

void FilasArchivos::poner(QList<Fila> filas)
{
    if (filas == m_filas)
        return;
    beginResetModel();
    m_filas = std::move(filas);
    endResetModel();
}

// Rows have no children, so a valid parent gets 0.
int FilasArchivos::rowCount(const QModelIndex &padre) const { return padre.isValid() ? 0 : int(m_filas.size()); }

QVariant FilasArchivos::data(const QModelIndex &indice, int rol) const
{
    if (!checkIndex(indice, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Fila &f = m_filas.at(indice.row());
    switch (rol) {
    case Nombre: return f.archivo.name();
    case Ruta: return f.archivo.path;
    case EsCarpeta: return f.archivo.isDir;
    case Tipo: return f.tipo;
    case Cuando: return f.cuando;
    case Tamano: return f.tamano;
    case Icono: return f.icono;
    case Color: return f.color;
    // Derived from the row's colour at 14% opacity, so the two cannot drift apart.
    case Fondo: {
        QColor fondo = f.color;
        fondo.setAlphaF(0.14F);
        return fondo;
    }
    case CarpetaFuera: return f.carpetaFuera;
    case Dentro: return f.dentro;
    default: return {};
    }
}

QHash<int, QByteArray> FilasArchivos::roleNames() const
{
    // `Color` is exposed as "tinte", the name delegates must use.
    return {{Nombre, "nombre"},       {Ruta, "ruta"},
            {EsCarpeta, "esCarpeta"}, {Tipo, "tipo"},
            {Cuando, "cuando"},       {Tamano, "tamano"},
            {Icono, "icono"},         {Color, "tinte"},
            {Fondo, "fondo"},         {CarpetaFuera, "carpetaFuera"},
            {Dentro, "dentro"}};
}
