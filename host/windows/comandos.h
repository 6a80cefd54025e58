#pragma once

#include <string>
#include <string_view>
#include <vector>

// Command texts handed to Windows tools. Plain text work, kept apart from the calls so
// that quoting is checked by tables on any system.
namespace win {

inline constexpr std::string_view kClaveRun = "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr std::string_view kValorRun = "Moxel Workspace";
inline constexpr std::string_view kArgumentoMinimizado = "--minimizado";

// A PowerShell single-quoted literal's body: apostrophes doubled, nothing else escaped.
[[nodiscard]] std::string literalPowershell(std::string_view texto);

// The command that pins a folder to Explorer's quick access.
[[nodiscard]] std::string comandoAccesoRapido(std::string_view carpeta);

// powershell.exe's parameters for running `comando` without profile, prompts or window.
[[nodiscard]] std::string parametrosPowershell(std::string_view comando);

// The data of the autostart value: the quoted program path and "--minimizado".
[[nodiscard]] std::string datoArranque(std::string_view rutaPrograma);

// "reg" arguments that write the autostart value, one list element per argument so that
// no command shell re-reads them.
[[nodiscard]] std::vector<std::string> argumentosArranque(std::string_view rutaPrograma);

} // namespace win
