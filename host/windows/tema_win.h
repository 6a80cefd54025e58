#pragma once

#include <optional>

namespace win {

// Whether apps should use the dark theme, from the user's "AppsUseLightTheme" value;
// nothing when the value cannot be read (the title bar then keeps the system default).
[[nodiscard]] std::optional<bool> temaOscuro();

// Applies the user's theme to a window's title bar (immersive dark mode, attribute 20).
// Hosts call it at creation and again on WM_DWMCOLORIZATIONCOLORCHANGED. False when
// nothing was changed.
bool aplicarTemaBarra(void *ventana);

} // namespace win
