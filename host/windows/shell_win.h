#pragma once

#include <string>
#include <string_view>
#include <vector>

// Explorer's own services for one item; each answers false (or nothing) on any failure.
namespace win {

inline constexpr std::string_view kTituloElegir = "Elige los archivos que quieres traer al workspace de Moxel";
inline constexpr std::string_view kBotonElegir = "Traer";

// Opens a file, folder or address with its default handler.
bool abrir(std::string_view rutaODireccion);

// Opens the item's folder in Explorer with the item selected.
bool revelar(std::string_view ruta);

// Moves the item to the Recycle Bin, silently.
bool aPapelera(std::string_view ruta);

// The common file-open dialog, owned by the active window; the chosen paths in the
// dialog's order, or none when cancelled.
[[nodiscard]] std::vector<std::string> elegirArchivos(bool multiple);

} // namespace win
