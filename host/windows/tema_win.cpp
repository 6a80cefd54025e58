/*
 * Reads the user's theme choice from the registry and applies it to a window's title bar, leaving
 * the window untouched when the choice cannot be read.
 */
#include "tema_win.h"

#include <windows.h>
#include <dwmapi.h>

namespace win {

namespace {

// Older SDK headers name only the pre-release number 19; Windows 10 20H1 and later use 20.
constexpr DWORD kModoOscuroInmersivo = 20;

} // namespace

std::optional<bool> temaOscuro()
{
    DWORD valor = 0;
    DWORD tamano = sizeof valor;
    const LSTATUS r =
        RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
                     L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &valor, &tamano);
    if (r != ERROR_SUCCESS)
        return std::nullopt;
    // The value speaks of the light theme, so its sense is inverted: 0 means dark.
    return valor == 0;
}

bool aplicarTemaBarra(void *ventana)
{
    const auto oscuro = temaOscuro();
    if (!oscuro)
        return false;
    // The attribute is read as a four-byte BOOL, so a C++ bool cannot be passed directly.
    const BOOL activar = *oscuro ? TRUE : FALSE;
    return SUCCEEDED(DwmSetWindowAttribute(static_cast<HWND>(ventana), kModoOscuroInmersivo, &activar, sizeof activar));
}

} // namespace win
