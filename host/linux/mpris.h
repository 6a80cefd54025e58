#pragma once

#include "flujos_audio.h"

#include <QDBusConnection>
#include <QString>

#include <qcorotask.h>

#include <optional>
#include <vector>

// Media players on the session bus (MPRIS, "org.mpris.MediaPlayer2.*"): the player keys
// act on them, and the titles they publish tell a browser's music from its videos where
// the desktop shows no window titles.
namespace mpris {

struct Reproductor
{
    QString servicio; // its bus name
    QString estado; // "Playing", "Paused" or "Stopped"
    QString titulo; // "xesam:title" of what it plays
    std::uint32_t pid = 0;

    bool operator==(const Reproductor &) const = default;
};

// Every player, in bus-name order; a player that does not answer in time is left out.
// Asynchronous, as `ordenar`: a hung player is awaited, never waited for.
[[nodiscard]] QCoro::Task<std::vector<Reproductor>> reproductores(QDBusConnection bus);

// The player a key acts on: the first one playing, else the first paused, else the first.
[[nodiscard]] std::optional<Reproductor> activo(const std::vector<Reproductor> &lista);

// Sends `orden` ("PlayPause", "Next", "Previous") to `servicio`; true when it answered
// without an error.
[[nodiscard]] QCoro::Task<bool> ordenar(QDBusConnection bus, QString servicio, QString orden);

// The titles of the players that are playing, as windows of their processes, for the
// browser detection.
[[nodiscard]] std::vector<audio::VentanaNavegador> titulos(const std::vector<Reproductor> &lista,
                                                           const audio_linux::NombreDePid &nombre);

} // namespace mpris
