#pragma once

#include "utils/reloj.h"
#include "workspace/workspace_service.h"

#include <QAbstractListModel>
#include <QColor>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The dashboard's files card: the three most recently changed files of the workspace.
class RecientesModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(WorkspaceService *workspace READ workspace WRITE setWorkspace NOTIFY workspaceChanged)
    Q_PROPERTY(int cuantos READ cuantos NOTIFY cuantosChanged)
    Q_PROPERTY(QString vacio READ vacio NOTIFY vacioChanged)
    // The platform's file manager, for the card's button: "Explorador" or "Archivos".
    Q_PROPERTY(QString gestor READ gestor NOTIFY workspaceChanged)

public:
    enum Rol { Nombre = Qt::UserRole + 1, Icono, Cuando, Ruta, Tamano, Tinte, Fondo };
    Q_ENUM(Rol)

    explicit RecientesModel(QObject *parent = nullptr);
    void usarReloj(Reloj &reloj) { _reloj = &reloj; }

    [[nodiscard]] WorkspaceService *workspace() const { return _workspace; }
    void setWorkspace(WorkspaceService *ws);
    [[nodiscard]] int cuantos() const { return int(_filas.size()); }
    // What the card says when there is nothing to show.
    [[nodiscard]] QString vacio() const;
    [[nodiscard]] QString gestor() const;
    Q_INVOKABLE void abrir(const QString &ruta) const;
    // Shows the workspace folder in the file manager.
    Q_INVOKABLE void revelarRaiz() const;

    [[nodiscard]] int rowCount(const QModelIndex &padre = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &indice, int rol) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void workspaceChanged();
    void cuantosChanged();
    void vacioChanged();

private:
    struct Fila
    {
        QString nombre, icono, cuando, ruta, tamano; // `cuando`: kind, " · " and time
        QColor tinte;
        friend bool operator==(const Fila &, const Fila &) = default;
    };
    // Reads the workspace again; rows and texts are touched only where they differ.
    void releer();

    QPointer<WorkspaceService> _workspace;
    Reloj *_reloj = &Reloj::real();
    QList<Fila> _filas;
    QString _vacio;
};
