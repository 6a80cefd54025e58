#pragma once

#include "utils/avisos.h"

#include "agent/acciones_archivo.h"
#include "agent/panel_controller.h"
#include "ui/tinte.h"
#include "workspace/workspace_service.h"
#include "workspace/ws_file.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QSet>
#include <QtQml/qqmlregistration.h>

// The results panel: the files a search found, which one is selected, which were opened
// from here, and which lie outside the workspace.
class PanelResultadosModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PanelController *panel READ panel WRITE setPanel NOTIFY panelChanged)
    Q_PROPERTY(WorkspaceService *workspace READ workspace WRITE setWorkspace NOTIFY workspaceChanged)
    Q_PROPERTY(QString titulo READ titulo NOTIFY tituloChanged)
    Q_PROPERTY(QString consulta READ consulta NOTIFY consultaChanged)
    Q_PROPERTY(int seleccion READ seleccion NOTIFY seleccionChanged)
    Q_PROPERTY(bool hayArchivos READ hayArchivos NOTIFY hayArchivosChanged)

public:
    enum Rol { Nombre = Qt::UserRole + 1, Carpeta, Icono, Abierto, FueraDeMoxel, Seleccionado, Tono };
    Q_ENUM(Rol)

    explicit PanelResultadosModel(QObject *parent = nullptr);
    void usarSistema(ProcessRunner &runner, Plataforma plataforma);

    [[nodiscard]] PanelController *panel() const { return _panel; }
    void setPanel(PanelController *panel);
    [[nodiscard]] WorkspaceService *workspace() const { return _acciones.workspace; }
    void setWorkspace(WorkspaceService *ws);

    [[nodiscard]] QString titulo() const { return tituloDe(_archivos); }
    // The words searched, between curly quotation marks.
    [[nodiscard]] QString consulta() const;
    [[nodiscard]] int seleccion() const { return _seleccion; }
    [[nodiscard]] bool hayArchivos() const { return !_archivos.isEmpty(); }

    // "Encontré una carpeta", "Encontré un archivo", "Encontré N carpetas" when all are
    // folders, otherwise "Encontré N archivos".
    [[nodiscard]] static QString tituloDe(const QList<WsFile> &archivos);

    Q_INVOKABLE void seleccionar(int fila);
    // A double tap: selects the row and opens it.
    Q_INVOKABLE void abrirFila(int fila);
    // "Abrir" and "Abrir carpeta" on the selected entry; the panel stays open.
    Q_INVOKABLE void abrir();
    Q_INVOKABLE void abrirCarpeta();
    Q_INVOKABLE void cerrar();

    [[nodiscard]] int rowCount(const QModelIndex &padre = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &indice, int rol) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void panelChanged();
    void workspaceChanged();
    void tituloChanged();
    void consultaChanged();
    void seleccionChanged();
    void hayArchivosChanged();

private:
    // Notifies the properties whose value changed since the last notice.
    void avisar() { _avisos.revisar(); }
    void alCambiarPanel();
    void cambiarFila(int fila);
    QCoro::Task<> abrirSeleccion();
    [[nodiscard]] bool fuera(const WsFile &f) const;

    QPointer<PanelController> _panel;
    AccionesArchivo _acciones;
    QList<WsFile> _archivos;
    QString _consulta;
    QSet<int> _abiertos; // rows
    int _seleccion = 0;
    int _pedido = -1;
    Avisos _avisos{this};
};
