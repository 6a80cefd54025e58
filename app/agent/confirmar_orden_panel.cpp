/*
 * Backs the panel that asks before a folder is sorted. Signals from the organizer refresh the
 * names shown, and ordenar runs the sort with _trabajando set, which turns away a second request
 * until the first one ends.
 */
#include "agent/confirmar_orden_panel.h"

#include "agent/acciones_archivo.h"
#include "utils/seguir.h"
#include "utils/tarea.h"

ConfirmarOrdenModel::ConfirmarOrdenModel(QObject *parent) : QObject(parent) { _avisos.tomar(); }

void ConfirmarOrdenModel::setPanel(PanelController *panel)
{
    if (_panel == panel)
        return;
    _panel = panel;
    Q_EMIT panelChanged();
    avisar();
}

void ConfirmarOrdenModel::setOrganizador(PcOrganizer *organizador)
{
    if (!seguir(_organizador, organizador, this, &PcOrganizer::movimientosChanged, &ConfirmarOrdenModel::avisar))
        return;
    if (organizador)
        connect(organizador, &PcOrganizer::carpetaChanged, this, &ConfirmarOrdenModel::avisar);
    Q_EMIT organizadorChanged();
    avisar();
}

QString ConfirmarOrdenModel::nombre() const { return _organizador ? ws::nombreDe(_organizador->carpeta()) : QString(); }

QString ConfirmarOrdenModel::padre() const { return _organizador ? carpetaDe(_organizador->carpeta()) : QString(); }

QCoro::Task<> ConfirmarOrdenModel::ordenar()
{
    if (!_organizador || _trabajando)
        co_return;
    // The model or the panel may be destroyed while the sort is awaited. yo tells whether members
    // may still be touched, and the local panel pointer allows closing without going through this.
    QPointer<ConfirmarOrdenModel> yo(this);
    QPointer<PanelController> panel = _panel;
    _trabajando = true;
    avisar();
    int movidos = 0;
    try {
        movidos = co_await _organizador->ordenarConfirmado();
    } catch (...) {
        // A sort that threw counts as nothing moved, so the panel closes.
        movidos = 0;
    }
    if (yo) {
        _trabajando = false;
        avisar();
    }
    if (movidos == 0 && panel)
        panel->cerrar();
}

void ConfirmarOrdenModel::pedirOrden() { tarea::lanzar(ordenar()); }

void ConfirmarOrdenModel::cerrar()
{
    if (_panel)
        _panel->cerrar();
}
