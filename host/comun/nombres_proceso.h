#pragma once

#include <string>
#include <string_view>

// Process names are compared the way Windows reports them only after folding ASCII
// case: image names never differ in anything else that matters here, and folding
// non-ASCII letters would need the system's locale tables.
[[nodiscard]] std::string minusculasAscii(std::string_view texto);

// The file name of a full image path, after the last "\" or "/", folded to lower case.
[[nodiscard]] std::string nombreDeImagen(std::string_view ruta);

// The executable name "appCorriendo" looks for: lower case, ".exe" appended unless it
// already ends so; empty when `bundle` is empty (nothing is looked for then).
[[nodiscard]] std::string ejecutableBuscado(std::string_view bundle);
