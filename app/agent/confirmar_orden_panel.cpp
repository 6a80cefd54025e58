#include "agent/confirmar_orden_panel.h"

#include "agent/acciones_archivo.h"
#include "utils/seguir.h"
#include "utils/tarea.h"

ConfirmarOrdenModel::ConfirmarOrdenModel(QObject *parent) : QObject(parent) {}

void ConfirmarOrdenModel::setPanel(PanelController *panel)
{
    if (_panel == panel)
        return;
    _panel = panel;
    Q_EMIT cambiado();
}

void ConfirmarOrdenModel::setOrganizador(PcOrganizer *organizador)
{
    if (!seguir(_organizador, organizador, this, &PcOrganizer::cambiado, &ConfirmarOrdenModel::cambiado))
        return;
    Q_EMIT cambiado();
}

QString ConfirmarOrdenModel::nombre() const { return _organizador ? ws::nombreDe(_organizador->carpeta()) : QString(); }

QString ConfirmarOrdenModel::padre() const { return _organizador ? carpetaDe(_organizador->carpeta()) : QString(); }

QCoro::Task<> ConfirmarOrdenModel::ordenar()
{
    if (!_organizador || _trabajando)
        co_return;
    QPointer<ConfirmarOrdenModel> yo(this);
    QPointer<PanelController> panel = _panel;
    _trabajando = true;
    Q_EMIT cambiado();
    int movidos = 0;
    try {
        movidos = co_await _organizador->ordenarConfirmado();
    } catch (...) {
        movidos = 0;
    }
    if (yo) {
        _trabajando = false;
        Q_EMIT cambiado();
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
