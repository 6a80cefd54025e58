#pragma once

#include <QStringList>

class QObject;
class QQmlApplicationEngine;
class QSettings;
struct MoxelServicios;
class PanelController;
class PcActions;
class PcOrganizer;
class WorkspaceChannel;

namespace arranque {

// Starts the application module in the documented order; on failure shows
// "Error de arranque" instead. Returns false when the start-up error screen is shown.
// `canal` is the host's native channel; none means every native method answers nothing.
bool iniciar(QQmlApplicationEngine &engine, const QStringList &args, WorkspaceChannel *canal = nullptr);

// Builds the long-lived services once from the opened preferences.
[[nodiscard]] MoxelServicios _armar(QSettings *prefs, WorkspaceChannel &canal);

// The agent's and the organizer's hooks that show what needs the user's eyes in the panel.
void conectarPanel(PanelController *panel, PcActions &acciones, PcOrganizer &organizador);

// The preferences store: "Moxel/preferencias.ini" in the user's config folder.
[[nodiscard]] QSettings *abrirPreferencias(QObject *parent);

} // namespace arranque
