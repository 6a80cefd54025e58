#pragma once

#include <QPointer>

class ActualizadorWindows;
class AvisoApagado;
class CorreoWeb;
class MoxelDevice;
class PanelController;
class PcLinkService;
class PcOrganizer;
class WorkspaceService;

// The long-lived services built once at start-up by `_armar`. They live for the whole
// process; services join this record as they are built.
struct MoxelServicios
{
    QPointer<MoxelDevice> device;
    QPointer<WorkspaceService> workspace;
    QPointer<PcLinkService> link;
    QPointer<PcOrganizer> organizador;
    QPointer<CorreoWeb> correo;
    QPointer<AvisoApagado> avisoApagado;
    QPointer<ActualizadorWindows> actualizador;
    QPointer<PanelController> panel;
};
