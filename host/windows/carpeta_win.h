#pragma once

#include <string>
#include <string_view>

// The workspace folder's place in Explorer: its icon and its quick-access pin.
namespace win {

inline constexpr unsigned kLimitePowershellMs = 8000;

// Gives the folder this program's icon through its "desktop.ini".
bool ponerIconoCarpeta(std::string_view carpeta);

// Pins the folder to quick access: "ok" or "error".
[[nodiscard]] std::string fijarEnAccesoRapido(std::string_view carpeta);

// Runs a PowerShell command with no window and waits up to `limiteMs`: its exit code, or
// -1 when it did not start or did not end in time (it is then left running).
int powershellOculto(std::string_view comando, unsigned limiteMs);

} // namespace win
