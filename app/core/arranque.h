#pragma once

#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class AlmacenLlave;
class QQmlApplicationEngine;
class QSettings;
struct MoxelServicios;
class MailService;
class PanelController;
class PcActions;
class PcOrganizer;
class WorkspaceChannel;

namespace arranque {

// Everything start-up builds, owned by whoever starts the program and destroyed before
// the application object. Members go in reverse order: first `raiz` with every QObject
// service, then the plain objects those services point to.
struct Armado
{
    Armado();
    ~Armado();
    Armado(const Armado &) = delete;
    Armado &operator=(const Armado &) = delete;

    std::unique_ptr<WorkspaceChannel> sinCanal;
    // No desktop host offers the phone's calendar channel "moxel.calendar".
    std::unique_ptr<WorkspaceChannel> canalCalendario;
    std::unique_ptr<MailService> mail;
    std::unique_ptr<PcActions> acciones;
    std::unique_ptr<QObject> raiz = std::make_unique<QObject>();
    // Set before `_armar`: the robot's link waits for `enlazar()` (start-up calls it after
    // the window's first frame), so that its network back-ends load behind that frame.
    bool aplazarEnlace = false;
    // Starts the robot's link that `_armar` held back, once; nothing when none was.
    void enlazar();
    std::function<void()> _enlace; // what `enlazar` starts; set by `_armar`
};

// Starts the application module in the documented order; on failure shows
// "Error de arranque" instead. Returns false when the start-up error screen is shown.
// `canal` is the host's native channel; none means every native method answers nothing.
// `oculta` makes the main window hidden from the start (started minimised to the tray).
// `armado` must outlive `engine`.
bool iniciar(Armado &armado, QQmlApplicationEngine &engine, const QStringList &args, WorkspaceChannel *canal = nullptr,
             bool oculta = false);

// Builds the long-lived services once from the opened preferences, owned by `armado`, and
// starts the robot's link when a robot is already chosen.
[[nodiscard]] MoxelServicios _armar(Armado &armado, QSettings *prefs, WorkspaceChannel &canal);

// Reads the stored link tokens, their key from `llavero` when there is one (it may answer
// late); until then every request that would carry a token waits for them.
void cargarTokens(QSettings *prefs, std::unique_ptr<AlmacenLlave> llavero);

// The agent's and the organizer's hooks that show what needs the user's eyes in the panel.
void conectarPanel(PanelController *panel, PcActions &acciones, PcOrganizer &organizador);

// The bundled fonts, and Inter as the application's font: screens drawn outside the
// full start-up (screen tests that save pictures) look as in the app.
void cargarFuentes();

// The preferences store: "Moxel/preferencias.ini" in the user's config folder.
[[nodiscard]] QSettings *abrirPreferencias(QObject *parent);

} // namespace arranque
