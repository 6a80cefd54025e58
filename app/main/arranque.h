#pragma once

#include <QStringList>

class QObject;
class QQmlApplicationEngine;
class QSettings;
struct MoxelServicios;

namespace arranque {

// Starts the application module in the documented order; on failure shows
// "Error de arranque" instead. Returns false when the start-up error screen is shown.
bool iniciar(QQmlApplicationEngine &engine, const QStringList &args);

// Builds the long-lived services once from the opened preferences.
[[nodiscard]] MoxelServicios _armar(QSettings *prefs);

// The preferences store: "Moxel/preferencias.ini" in the user's config folder.
[[nodiscard]] QSettings *abrirPreferencias(QObject *parent);

} // namespace arranque
