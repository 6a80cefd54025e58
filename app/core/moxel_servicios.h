#pragma once

#include <QPointer>

class ActualizadorWindows;
class AgendaService;
class AvisoApagado;
class AvisosCorreoService;
class CorreoWeb;
class FinanzasService;
class MailService;
class MoxelController;
class MoxelDevice;
class MusicaSdService;
class NotasService;
class NotificationService;
class PanelController;
class PcLinkService;
class PcOrganizer;
class PhoneCalendarService;
class WorkspaceService;

// The long-lived services built once at start-up by `_armar`; they live until the
// start-up's owner (`arranque::Armado`) goes, just before the application object.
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
    QPointer<MoxelController> controller;
    MailService *mail = nullptr; // not a QObject; owned by the start-up like the rest
    QPointer<PhoneCalendarService> calendarioMovil;
    QPointer<AgendaService> agenda;
    QPointer<FinanzasService> finanzas;
    QPointer<NotasService> notas;
    QPointer<AvisosCorreoService> avisosCorreo;
    // The robot's music card and its upload queue: uploads outlive the section showing them.
    QPointer<MusicaSdService> musicaSd;
    // The phone apps allowed to notify.
    QPointer<NotificationService> notificaciones;
};
