#pragma once

#include "deteccion_audio.h"

#include <vector>

namespace win {

// One snapshot of the default playback and recording endpoints (console role) and, only
// when a browser is sounding, of the top-level windows. An endpoint that cannot be
// reached contributes no session.
[[nodiscard]] audio::Muestra muestraAudio();

// The detection over a fresh snapshot, with the process-wide browser memory.
[[nodiscard]] audio::EstadoAudio audioEstado();

// The browser-kind memory shared by every detection of this process.
[[nodiscard]] audio::MemoriaNavegador &memoriaNavegador();

// The top-level windows that could speak for a browser, front to back.
[[nodiscard]] std::vector<audio::VentanaNavegador> ventanasCandidatas();

} // namespace win
