#pragma once

#include <cstdint>
#include <string_view>

namespace win {

// Presses and releases one virtual key (media keys: 179 play/pause, 176 next, 177
// previous, 175 volume up, 174 down, 173 mute). A key below 1 sends nothing.
bool pulsarTecla(std::int64_t teclaVirtual);

// "bloquear" locks the workstation, "suspender" sleeps (answered after the PC wakes);
// anything else does nothing.
bool sistema(std::string_view que);

} // namespace win
