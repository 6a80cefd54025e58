#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace win {

// Image name of a process ("spotify.exe"), ASCII lower case; empty when the process
// cannot be opened with limited query rights or its path is longer than MAX_PATH.
[[nodiscard]] std::string nombreProceso(std::uint32_t pid);

// Whether a program runs: "Spotify" finds "spotify.exe"; an empty name finds nothing.
[[nodiscard]] bool appCorriendo(std::string_view bundle);

// This program's own full path, as the folder icon and the autostart value name it.
[[nodiscard]] std::string rutaPrograma();

} // namespace win
