#pragma once

#include "integrations/integracion_def.h"

#include <QAbstractListModel>
#include <QSortFilterProxyModel>
#include <QtQml/qqmlregistration.h>

// The store's entries with their live state, in catalogue order.
class TiendaModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo crea la vista de la tienda")

public:
    enum Rol {
        Id = Qt::UserRole + 1,
        Nombre,
        Categoria,
        Descripcion,
        Icono,
        Color,
        Instalado,
        Conectado,
        Plataforma,
        Panel,
        // Installed but not set up: the card says "Por configurar" in amber.
        PorConfigurar,
        // "Por configurar", or the platform: "PC y móvil", "PC", "Móvil".
        Estado,
    };
    Q_ENUM(Rol)

    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // Takes the new state; rows whose state did not change are not announced.
    void poner(const QList<IntegracionDef> &lista);
    [[nodiscard]] const QList<IntegracionDef> &lista() const { return _lista; }
    // The row of `id`, or -1.
    [[nodiscard]] int fila(const QString &id) const;

    [[nodiscard]] static QString estado(const IntegracionDef &d);

private:
    QList<IntegracionDef> _lista;
};

// The entries that match the search and the selected category chip.
class TiendaFiltro : public QSortFilterProxyModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo crea la vista de la tienda")
    Q_PROPERTY(bool busquedaAbierta READ busquedaAbierta WRITE setBusquedaAbierta NOTIFY busquedaAbiertaChanged)
    Q_PROPERTY(QString consulta READ consulta WRITE setConsulta NOTIFY consultaChanged)
    Q_PROPERTY(QString categoria READ categoria WRITE setCategoria NOTIFY categoriaChanged)
    Q_PROPERTY(QStringList categorias READ categorias CONSTANT)
    Q_PROPERTY(bool vacio READ vacio NOTIFY vacioChanged)

public:
    explicit TiendaFiltro(QObject *parent = nullptr);

    [[nodiscard]] bool busquedaAbierta() const { return _abierta; }
    // Closing the search clears the query and selects "Todas" again.
    void setBusquedaAbierta(bool abierta);
    [[nodiscard]] QString consulta() const { return _consulta; }
    // Kept trimmed and lower-cased.
    void setConsulta(const QString &texto);
    [[nodiscard]] QString categoria() const { return _categoria; }
    void setCategoria(const QString &categoria);
    [[nodiscard]] static QStringList categorias() { return tienda::categorias(); }
    [[nodiscard]] bool vacio() const { return rowCount() == 0; }

    // Three columns from 1000 px of available width, else two.
    [[nodiscard]] Q_INVOKABLE static int columnas(qreal ancho) { return ancho >= 1000 ? 3 : 2; }

    [[nodiscard]] static bool coincide(const IntegracionDef &d, const QString &consulta, const QString &categoria);

Q_SIGNALS:
    void busquedaAbiertaChanged();
    void consultaChanged();
    void categoriaChanged();
    void vacioChanged();

protected:
    [[nodiscard]] bool filterAcceptsRow(int fila, const QModelIndex &padre) const override;

private:
    void refiltrar();

    bool _abierta = false;
    QString _consulta;
    QString _categoria;
    bool _vacio = false;
};
