/*
 * Checks the single-instance, window hand-off, theme and process-lookup helpers against live
 * Windows objects: a mutex, real windows and the current user's registry. The hand-off and theme
 * tests share ventanaDePrueba for a window to act on, and each destroys it at the end. The theme
 * test changes a real user setting, so it saves the value first and writes it back last.
 */
#include "procesos_win.h"
#include "prueba.h"
#include "tema_win.h"
#include "una_instancia_win.h"

#include <windows.h>

#include <optional>
#include <string>

PRUEBA(mutexConNombreDosVeces)
{
    win::MutexUnaInstancia primera;
    VERIFICA(primera.primera());
    {
        // The inner scope destroys segunda before the last check, which shows that releasing the
        // second object leaves primera's answer unchanged.
        win::MutexUnaInstancia segunda;
        VERIFICA(!segunda.primera());
    }
    VERIFICA(primera.primera());
}

namespace {

// A stand-in for the first copy's window. Wine draws nothing here (its null display
// driver), but keeps every window state the hand-off reads and changes.
HWND ventanaDePrueba(const wchar_t *clase, const wchar_t *titulo)
{
    // The window starts hidden, since WS_VISIBLE is not set. A failure comes back as null, and the
    // caller must destroy the window.
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = clase;
    RegisterClassW(&wc);
    return CreateWindowExW(0, clase, titulo, WS_OVERLAPPEDWINDOW, 10, 10, 320, 200, nullptr, nullptr, wc.hInstance,
                           nullptr);
}

} // namespace

PRUEBA(segundaCopiaMuestraLaVentanaDeLaPrimera)
{
    // Has to run before the window is created, as it covers the case with nothing to find.
    VERIFICA(!win::mostrarPrimeraCopia("MoxelPruebaVentana"));
    HWND ventana = ventanaDePrueba(L"MoxelPruebaVentana", L"Moxel Workspace");
    VERIFICA(ventana != nullptr);
    if (!ventana)
        return;
    struct Estado
    {
        const char *nombre;
        int mostrar;
    };
    // SW_HIDE clears visibility, while SW_MINIMIZE makes the window iconic, so both properties are
    // checked after each call.
    for (const auto &[nombre, mostrar] : {Estado{"oculta en la bandeja", SW_HIDE}, Estado{"minimizada", SW_MINIMIZE}}) {
        ShowWindow(ventana, mostrar);
        VERIFICA(win::mostrarPrimeraCopia("MoxelPruebaVentana"));
        IGUALES(IsWindowVisible(ventana) != 0, true, nombre);
        IGUALES(IsIconic(ventana) != 0, false, nombre);
    }
    ShowWindow(ventana, SW_HIDE);
    VERIFICA(win::mostrarPrimeraCopia("", "Moxel Workspace"));
    VERIFICA(!win::mostrarPrimeraCopia("OtraClase"));
    DestroyWindow(ventana);
}

namespace {

constexpr const wchar_t *kPersonalizar = L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize";

// A failed read, such as a missing value, gives nullopt, which escribirTema turns into a deletion;
// a missing value is thus restored as missing.
std::optional<DWORD> leerTema()
{
    DWORD valor = 0;
    DWORD tamano = sizeof valor;
    if (RegGetValueW(HKEY_CURRENT_USER, kPersonalizar, L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &valor, &tamano)
        != ERROR_SUCCESS)
        return std::nullopt;
    return valor;
}

void escribirTema(std::optional<DWORD> valor)
{
    if (!valor) {
        RegDeleteKeyValueW(HKEY_CURRENT_USER, kPersonalizar, L"AppsUseLightTheme");
        return;
    }
    RegSetKeyValueW(HKEY_CURRENT_USER, kPersonalizar, L"AppsUseLightTheme", REG_DWORD, &*valor, sizeof(DWORD));
}

} // namespace

// A round trip through the user's registry; the user's own value is put back after.
PRUEBA(temaDeLaBarraDesdeElRegistro)
{
    const auto original = leerTema();
    struct Fila
    {
        std::optional<DWORD> valor;
        std::optional<bool> oscuro;
    };
    // 0 must read as dark, 1 as light, and a missing value as no answer.
    for (const auto &fila : {Fila{0, true}, Fila{1, false}, Fila{std::nullopt, std::nullopt}}) {
        escribirTema(fila.valor);
        VERIFICA(win::temaOscuro() == fila.oscuro);
    }
    HWND ventana = ventanaDePrueba(L"MoxelPruebaTema", L"tema");
    // The last row left the value deleted, so this call runs with no theme setting present.
    VERIFICA(!win::aplicarTemaBarra(ventana));
    DestroyWindow(ventana);
    escribirTema(original);
}

PRUEBA(programaPropioCorriendo)
{
    const std::string propio = win::rutaPrograma();
    VERIFICA(!propio.empty());
    // Without a backslash, npos + 1 wraps to 0 and the whole string is kept.
    const auto nombre = propio.substr(propio.find_last_of('\\') + 1);
    VERIFICA(win::appCorriendo(nombre));
    // Dropping four characters turns "a.exe" into "a", so the lookup must also work without the
    // extension.
    VERIFICA(win::appCorriendo(nombre.substr(0, nombre.size() - 4)));
    VERIFICA(!win::appCorriendo("moxel-no-existe"));
    VERIFICA(!win::appCorriendo(""));
}
