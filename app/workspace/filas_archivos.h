#pragma once

#include "workspace/ws_file.h"

#include <QAbstractListModel>
#include <QColor>
#include <QtQml/qqmlregistration.h>

// The entries the files view lists, with every text and colour a row shows.
class FilasArchivos : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pertenece a ArchivosModel")

public:
    enum Rol {
        Nombre = Qt::UserRole + 1,
        Ruta,
        EsCarpeta,
        Tipo,
        Cuando,
        Tamano,
        Icono,
        Color,
        Fondo,
        CarpetaFuera, // the shortened folder of an entry outside the workspace; empty inside
        Dentro,
    };
    Q_ENUM(Rol)

    struct Fila
    {
        WsFile archivo;
        QString tipo, cuando, tamano, icono, carpetaFuera;
        QColor color;
        bool dentro = false;
        friend bool operator==(const Fila &, const Fila &) = default;
    };

    using QAbstractListModel::QAbstractListModel;

    // Replaces the rows; untouched when nothing differs, so the view keeps its place.
    void poner(QList<Fila> filas);
    [[nodiscard]] const QList<Fila> &filas() const { return m_filas; }

    [[nodiscard]] int rowCount(const QModelIndex &padre = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &indice, int rol) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

private:
    QList<Fila> m_filas;
};
