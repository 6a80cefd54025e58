#pragma once

#include "integrations/notification_service.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QtQml/qqmlregistration.h>

// Every app of the catalogue, category by category, with its switch.
class AppNotificacionesModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo crea la pantalla de notificaciones")

public:
    enum Rol {
        Id = Qt::UserRole + 1,
        Nombre,
        Inicial, // the name's first letter in capitals
        Categoria, // the category's name: the list's section
        Activa,
    };
    Q_ENUM(Rol)

    using QAbstractListModel::QAbstractListModel;

    void setServicio(NotificationService *s);
    // The rows of `catalogo` (tests and benchmarks that have no service).
    void poner(const NotificationCatalog &catalogo);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
    // Lower-cased names, read by the filter without going through QVariant.
    [[nodiscard]] const QString &nombreMinusculas(int fila) const { return _filas.at(fila).minusculas; }

private:
    struct Fila
    {
        QString id;
        QString nombre;
        QString minusculas;
        QString categoria;
    };
    void releer();
    void avisarActivas();

    QPointer<NotificationService> _servicio;
    QList<Fila> _filas;
};

// The apps whose name contains the typed text, letter case ignored.
class AppNotificacionesFiltro : public QSortFilterProxyModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo crea la pantalla de notificaciones")
    Q_PROPERTY(QString consulta READ consulta WRITE setConsulta NOTIFY consultaChanged)

public:
    using QSortFilterProxyModel::QSortFilterProxyModel;
    [[nodiscard]] QString consulta() const { return _consulta; }
    void setConsulta(const QString &texto);

Q_SIGNALS:
    void consultaChanged();

protected:
    [[nodiscard]] bool filterAcceptsRow(int fila, const QModelIndex &padre) const override;

private:
    QString _consulta;
};

// The app notifications screen's state.
class AppNotificationsVista : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(NotificationService *servicio READ servicio WRITE setServicio NOTIFY servicioChanged)
    Q_PROPERTY(AppNotificacionesFiltro *filtro READ filtro CONSTANT)

public:
    explicit AppNotificationsVista(QObject *parent = nullptr);
    [[nodiscard]] NotificationService *servicio() const { return _servicio; }
    void setServicio(NotificationService *s);
    [[nodiscard]] AppNotificacionesModel *modelo() { return &_modelo; }
    [[nodiscard]] AppNotificacionesFiltro *filtro() { return &_filtro; }

    Q_INVOKABLE void toggleApp(const QString &id, bool enabled);
    Q_INVOKABLE void setAll(bool enabled);

Q_SIGNALS:
    void servicioChanged();

private:
    QPointer<NotificationService> _servicio;
    AppNotificacionesModel _modelo;
    AppNotificacionesFiltro _filtro;
};
