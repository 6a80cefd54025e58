#pragma once

#include "utils/reloj.h"
#include "workspace/workspace_service.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// The dashboard's files card: the three most recently changed files of the workspace.
class RecientesModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(WorkspaceService *workspace READ workspace WRITE setWorkspace NOTIFY cambiado)
    Q_PROPERTY(QVariantList archivos READ archivos NOTIFY cambiado)
    Q_PROPERTY(QString vacio READ vacio NOTIFY cambiado)

public:
    explicit RecientesModel(QObject *parent = nullptr);
    void usarReloj(Reloj &reloj) { _reloj = &reloj; }

    [[nodiscard]] WorkspaceService *workspace() const { return _workspace; }
    void setWorkspace(WorkspaceService *ws);
    // Each: {nombre, icono, cuando, ruta}.
    [[nodiscard]] QVariantList archivos() const;
    // What the card says when there is nothing to show.
    [[nodiscard]] QString vacio() const;
    Q_INVOKABLE void abrir(const QString &ruta) const;

    // "Hoy 09:30", "Ayer 18:05", or "12/11/2026" for older changes.
    [[nodiscard]] static QString cuando(const QDateTime &modificado, const QDateTime &ahora);
    [[nodiscard]] static QString icono(WsKind kind);

Q_SIGNALS:
    void cambiado();

private:
    QPointer<WorkspaceService> _workspace;
    Reloj *_reloj = &Reloj::real();
};
