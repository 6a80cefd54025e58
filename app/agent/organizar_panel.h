#pragma once

#include "utils/avisos.h"

#include "agent/acciones_archivo.h"
#include "agent/panel_controller.h"
#include "agent/pc_organizer.h"
#include "agent/plan_vuelo.h"
#include "ui/filas_model.h"
#include "workspace/workspace_service.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <qcorotask.h>

// The organize panel: what the last sort did, its flight animation into the kind
// subfolders, and the undo.
class OrganizarPanelModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(PanelController *panel READ panel WRITE setPanel NOTIFY panelChanged)
    Q_PROPERTY(PcOrganizer *organizador READ organizador WRITE setOrganizador NOTIFY organizadorChanged)
    Q_PROPERTY(WorkspaceService *workspace READ workspace WRITE setWorkspace NOTIFY workspaceChanged)
    Q_PROPERTY(QString titulo READ titulo NOTIFY tituloChanged)
    Q_PROPERTY(QString nombreCarpeta READ nombreCarpeta NOTIFY nombreCarpetaChanged)
    Q_PROPERTY(bool hayMovimientos READ hayMovimientos NOTIFY hayMovimientosChanged)
    Q_PROPERTY(bool trabajando READ trabajando NOTIFY trabajandoChanged)
    Q_PROPERTY(QStringList cajas READ cajas NOTIFY cajasChanged)
    // Each: {etiqueta, caja}.
    // The flying tags, one per group of files: {etiqueta, caja}.
    Q_PROPERTY(FilasModel *grupos READ grupos CONSTANT)
    Q_PROPERTY(int duracion READ duracion NOTIFY duracionChanged)
    // The animation's clock in ms, driven by the view from 0 to `duracion`.
    Q_PROPERTY(int tiempo READ tiempo WRITE setTiempo NOTIFY tiempoChanged)
    Q_PROPERTY(QVariantList contadores READ contadores NOTIFY tiempoChanged)

public:
    enum RolGrupo { GrupoEtiqueta = Qt::UserRole + 1, GrupoCaja };
    Q_ENUM(RolGrupo)

    explicit OrganizarPanelModel(QObject *parent = nullptr);
    void usarSistema(ProcessRunner &runner, Plataforma plataforma);

    [[nodiscard]] PanelController *panel() const { return _panel; }
    void setPanel(PanelController *panel);
    [[nodiscard]] PcOrganizer *organizador() const { return _organizador; }
    void setOrganizador(PcOrganizer *organizador);
    [[nodiscard]] WorkspaceService *workspace() const { return _acciones.workspace; }
    void setWorkspace(WorkspaceService *ws);

    // "Ordené N archivos".
    [[nodiscard]] QString titulo() const;
    [[nodiscard]] QString nombreCarpeta() const;
    [[nodiscard]] bool hayMovimientos() const { return _organizador && _organizador->cuantos() > 0; }
    [[nodiscard]] bool trabajando() const { return _trabajando; }
    [[nodiscard]] const plan_vuelo::Plan &plan() const { return _plan; }
    [[nodiscard]] QStringList cajas() const { return _plan.cajas; }
    [[nodiscard]] FilasModel *grupos() { return &_grupos; }
    [[nodiscard]] int duracion() const { return _plan.duracion; }
    [[nodiscard]] int tiempo() const { return _tiempo; }
    void setTiempo(int ms);
    [[nodiscard]] QVariantList contadores() const;
    // Group `grupo` now: {avance, escala, opacidad, enVuelo}.
    [[nodiscard]] Q_INVOKABLE QVariantMap vuelo(int grupo) const;

    // "Devolví N archivo(s) a CARPETA." or "No pude devolver nada.".
    [[nodiscard]] static QString mensajeDeshacer(int devueltos, const QString &carpeta);

    // Puts the files back, says how it went at the bottom of the window, closes the panel.
    QCoro::Task<> deshacer();
    Q_INVOKABLE void pedirDeshacer();
    Q_INVOKABLE void abrirCarpeta() const;
    Q_INVOKABLE void cerrar();

Q_SIGNALS:
    void panelChanged();
    void organizadorChanged();
    void workspaceChanged();
    void tituloChanged();
    void nombreCarpetaChanged();
    void hayMovimientosChanged();
    void trabajandoChanged();
    void cajasChanged();
    void duracionChanged();
    void tiempoChanged();
    // A new sort to show: the animation starts over.
    void planNuevo();

private:
    // Notifies the properties whose value changed since the last notice.
    void avisar() { _avisos.revisar(); }
    void alCambiarPanel();
    void planear();

    QPointer<PanelController> _panel;
    QPointer<PcOrganizer> _organizador;
    AccionesArchivo _acciones;
    plan_vuelo::Plan _plan;
    int _tiempo = 0;
    int _pedido = -1;
    bool _trabajando = false;
    FilasModel _grupos{{"etiqueta", "caja"}, this};
    Avisos _avisos{this};
};
