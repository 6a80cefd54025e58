#pragma once

#include "agent/aviso_apagado.h"
#include "agent/panel_controller.h"
#include "agent/pc_organizer.h"
#include "core/moxel_servicios.h"
#include "desktop/actualizador_windows.h"
#include "finance/finanzas_service.h"
#include "ideas/notas_service.h"
#include "integrations/notification_service.h"
#include "integrations/phone_calendar_service.h"
#include "integrations/plugins.h"
#include "link/vinculo.h"
#include "mail/avisos_correo_service.h"
#include "mail/correo_web.h"
#include "mail/enviar_correo_model.h"
#include "mail/paneles_correo.h"
#include "music/musica_sd_service.h"
#include "music/musica_service.h"
#include "planner/agenda_service.h"
#include "robot/moxel_controller.h"
#include "workspace/workspace_service.h"

#include <QObject>
#include <QPointer>
#include <QSettings>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The application-wide registry from which every screen obtains the long-lived services.
class Servicios : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(MoxelController *controller READ controller CONSTANT)
    Q_PROPERTY(Vinculo *vinculo READ vinculo CONSTANT)
    Q_PROPERTY(QString servicioBase READ servicioBase CONSTANT)
    Q_PROPERTY(AvisoApagado *avisoApagado READ avisoApagado CONSTANT)
    Q_PROPERTY(WorkspaceService *workspace READ workspace CONSTANT)
    Q_PROPERTY(PanelController *panel READ panel CONSTANT)
    Q_PROPERTY(PcOrganizer *organizador READ organizador CONSTANT)
    Q_PROPERTY(ActualizadorWindows *actualizador READ actualizador CONSTANT)
    Q_PROPERTY(QString versionActual READ versionActual CONSTANT)
    Q_PROPERTY(MusicaService *musica READ musica CONSTANT)
    Q_PROPERTY(MusicaSdService *musicaSd READ musicaSd CONSTANT)
    Q_PROPERTY(Plugins *plugins READ plugins CONSTANT)
    Q_PROPERTY(CorreoWeb *correo READ correo CONSTANT)
    Q_PROPERTY(PhoneCalendarService *calendarioMovil READ calendarioMovil CONSTANT)
    Q_PROPERTY(AgendaService *agenda READ agenda CONSTANT)
    Q_PROPERTY(FinanzasService *finanzas READ finanzas CONSTANT)
    Q_PROPERTY(NotasService *notas READ notas CONSTANT)
    Q_PROPERTY(AvisosCorreoService *avisosCorreo READ avisosCorreo CONSTANT)
    Q_PROPERTY(NotificationService *notificaciones READ notificaciones CONSTANT)

public:
    Servicios(MoxelServicios servicios, QSettings *prefs, QObject *parent = nullptr);
    ~Servicios() override;

    static Servicios *create(QQmlEngine *, QJSEngine *);
    // The registry the QML engine hands to screens; set once at start-up.
    static void publicar(Servicios *registro);

    [[nodiscard]] MoxelController *controller() const { return _servicios.controller; }
    [[nodiscard]] Vinculo *vinculo() const;
    [[nodiscard]] QString servicioBase() const;
    [[nodiscard]] const MoxelServicios &servicios() const { return _servicios; }
    [[nodiscard]] AvisoApagado *avisoApagado() const { return _servicios.avisoApagado; }
    [[nodiscard]] WorkspaceService *workspace() const { return _servicios.workspace; }
    [[nodiscard]] PanelController *panel() const { return _servicios.panel; }
    [[nodiscard]] PcOrganizer *organizador() const { return _servicios.organizador; }
    [[nodiscard]] ActualizadorWindows *actualizador() const { return _servicios.actualizador; }
    [[nodiscard]] static QString versionActual() { return ActualizadorWindows::versionActual(); }
    // Shared by every screen; created and initialised with the registry.
    [[nodiscard]] MusicaService *musica() const { return _musica; }
    // The robot's music card with its uploads; null when start-up made none.
    [[nodiscard]] MusicaSdService *musicaSd() const { return _servicios.musicaSd; }
    // The store's installed set; one for the whole run.
    [[nodiscard]] Plugins *plugins() const { return _plugins; }
    // The send-by-mail dialog's state for one file, its accounts already loading; null
    // without a mail service. QML owns it.
    Q_INVOKABLE EnviarCorreoModel *correoPara(const QString &ruta) const;
    // The desktop mail program's accounts for the settings sheet, loading; null without a
    // mail service. QML owns it.
    Q_INVOKABLE CuentasCorreoModel *cuentasCorreo() const;
    [[nodiscard]] CorreoWeb *correo() const { return _servicios.correo; }
    // The phone's calendars; null when start-up made none.
    [[nodiscard]] PhoneCalendarService *calendarioMovil() const { return _servicios.calendarioMovil; }
    // The robot's agenda; null when start-up made none.
    [[nodiscard]] AgendaService *agenda() const { return _servicios.agenda; }
    // The robot's finances; null when start-up made none.
    [[nodiscard]] FinanzasService *finanzas() const { return _servicios.finanzas; }
    [[nodiscard]] NotasService *notas() const { return _servicios.notas; }
    [[nodiscard]] AvisosCorreoService *avisosCorreo() const { return _servicios.avisosCorreo; }
    [[nodiscard]] NotificationService *notificaciones() const { return _servicios.notificaciones; }

private:
    MoxelServicios _servicios;
    QPointer<QSettings> _prefs;
    MusicaService *_musica;
    Plugins *_plugins;
};
