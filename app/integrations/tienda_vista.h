#pragma once

#include "integrations/plugins.h"
#include "integrations/tienda_model.h"
#include "robot/moxel_controller.h"
#include "workspace/workspace_service.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// A view asked for with the store section, read once: "buscar:<texto>" opens the search
// with that text, "notificaciones" the phone-app list, an entry's id its settings,
// "<id>:conectar" a calendar entry's settings waiting for the browser, and
// "<id>:desconectar" the same settings asking to disconnect the first account.
struct PedidoTienda
{
    enum Tipo { Ninguno, Buscar, Notificaciones, Panel };
    Tipo tipo = Ninguno;
    QString texto; // what to search, or the entry's id
    int accion = 0; // TiendaVista::AccionPanel
    friend bool operator==(const PedidoTienda &, const PedidoTienda &) = default;

    [[nodiscard]] static PedidoTienda leer(const QString &vista);
};

// The store screen's state: the entries with live readiness, the search over them, and
// what installing, opening and uninstalling an entry do.
class TiendaVista : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(MoxelController *controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(WorkspaceService *workspace READ workspace WRITE setWorkspace NOTIFY workspaceChanged)
    Q_PROPERTY(Plugins *plugins READ plugins WRITE setPlugins NOTIFY pluginsChanged)
    Q_PROPERTY(TiendaModel *modelo READ modelo CONSTANT)
    Q_PROPERTY(TiendaFiltro *filtro READ filtro CONSTANT)
    // The robot relays the phone's notifications (the phone panel's note).
    Q_PROPERTY(bool ancsReady READ ancsReady NOTIFY ancsReadyChanged)

public:
    // What a requested settings sheet does once open.
    enum AccionPanel { SoloAbrir, Conectar, Desconectar };
    Q_ENUM(AccionPanel)

    explicit TiendaVista(QObject *parent = nullptr);

    [[nodiscard]] MoxelController *controller() const { return _controller; }
    void setController(MoxelController *c);
    [[nodiscard]] WorkspaceService *workspace() const { return _workspace; }
    void setWorkspace(WorkspaceService *w);
    [[nodiscard]] Plugins *plugins() const { return _plugins; }
    void setPlugins(Plugins *p);
    [[nodiscard]] TiendaModel *modelo() { return &_modelo; }
    [[nodiscard]] TiendaFiltro *filtro() { return &_filtro; }
    [[nodiscard]] bool ancsReady() const { return _ancsReady; }

    // The screen opened: the removed set is read again.
    Q_INVOKABLE void abrir();
    // The card's button: an installed entry opens its panel; another is installed first.
    Q_INVOKABLE void botonInstalar(const QString &id);
    // "Desinstalar" in the sheet: removed, and the sheet closes.
    Q_INVOKABLE void desinstalar(const QString &id);
    // What the settings sheet shows of an entry: "nombre", "categoria", "icono", "tono",
    // "instalado", "panel"; empty for an unknown id.
    [[nodiscard]] Q_INVOKABLE QVariantMap entrada(const QString &id) const;

    [[nodiscard]] tienda::Contexto contexto() const;

    // The view asked for with the section (DesktopNav), answered through one of the
    // signals below; nothing when the request was for another section.
    Q_INVOKABLE void atenderPedido();

Q_SIGNALS:
    void controllerChanged();
    void workspaceChanged();
    void pluginsChanged();
    void ancsReadyChanged();
    void abrirPanel(const QString &id);
    void cerrarPanel();
    void pedidoBuscar(const QString &texto);
    void pedidoNotificaciones();
    void pedidoPanel(const QString &id, int accion);

private:
    void recalcular();

    QPointer<MoxelController> _controller;
    QPointer<WorkspaceService> _workspace;
    QPointer<Plugins> _plugins;
    TiendaModel _modelo;
    TiendaFiltro _filtro;
    bool _ancsReady = false;
};
