#pragma once

#include "utils/avisos.h"
#include "workspace/workspace_service.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// The workspace integration's settings panel: what the folder is, where it lies, how
// many files it holds, and the file-manager buttons.
class PanelWorkspaceModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(WorkspaceService *workspace READ workspace WRITE setWorkspace NOTIFY workspaceChanged)
    Q_PROPERTY(bool hayServicio READ hayServicio NOTIFY hayServicioChanged)
    Q_PROPERTY(QStringList textos READ textos NOTIFY textosChanged)
    Q_PROPERTY(QString ruta READ ruta NOTIFY rutaChanged)
    Q_PROPERTY(QString cuantos READ cuantos NOTIFY cuantosChanged)
    Q_PROPERTY(bool botones READ botones NOTIFY botonesChanged)
    Q_PROPERTY(QString textoAbrir READ textoAbrir NOTIFY textoAbrirChanged)

public:
    explicit PanelWorkspaceModel(QObject *parent = nullptr);

    [[nodiscard]] WorkspaceService *workspace() const { return m_ws; }
    void setWorkspace(WorkspaceService *ws);
    [[nodiscard]] bool hayServicio() const { return m_ws; }
    [[nodiscard]] QStringList textos() const;
    // The root, or "Sin ruta asignada".
    [[nodiscard]] QString ruta() const;
    // "N archivos organizados", counting files only.
    [[nodiscard]] QString cuantos() const;
    // Both buttons need a root.
    [[nodiscard]] bool botones() const { return m_ws && !m_ws->root().isEmpty(); }
    [[nodiscard]] QString textoAbrir() const;

    Q_INVOKABLE void abrir() const;
    Q_INVOKABLE void anclar() const;

Q_SIGNALS:
    void workspaceChanged();
    void hayServicioChanged();
    void textosChanged();
    void rutaChanged();
    void cuantosChanged();
    void botonesChanged();
    void textoAbrirChanged();

private:
    QPointer<WorkspaceService> m_ws;
    Avisos m_avisos{this};
};
