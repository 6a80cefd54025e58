#include "una_instancia_win.h"

#include "texto_win.h"

#include <windows.h>

namespace win {

MutexUnaInstancia::MutexUnaInstancia()
{
    _mutex = CreateMutexW(nullptr, TRUE, ancho(kNombreMutex).c_str());
    // When creation fails outright there is no way to tell another copy exists; starting
    // is better than refusing to start at all.
    _primera = !(_mutex && GetLastError() == ERROR_ALREADY_EXISTS);
}

MutexUnaInstancia::~MutexUnaInstancia()
{
    if (!_mutex)
        return;
    if (_primera)
        ReleaseMutex(_mutex);
    CloseHandle(_mutex);
}

bool mostrarPrimeraCopia(std::string_view clase, std::string_view titulo)
{
    const std::wstring claseAncha = ancho(clase);
    HWND ventana = FindWindowW(clase.empty() ? nullptr : claseAncha.c_str(), ancho(titulo).c_str());
    if (!ventana)
        return false;
    // A copy closed to the tray is hidden, one in the taskbar may be minimised: both
    // steps are needed to bring it back as the user left it.
    ShowWindow(ventana, SW_SHOWNORMAL);
    ShowWindow(ventana, SW_RESTORE);
    SetForegroundWindow(ventana);
    return true;
}

} // namespace win
