#include "shell_win.h"

#include "com_win.h"
#include "texto_win.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

namespace win {

// An empty path would make the shell act on a default place (the current folder, the
// desktop), which no caller ever means: it is refused before reaching the shell.

bool abrir(std::string_view rutaODireccion)
{
    if (rutaODireccion.empty())
        return false;
    const auto r = ShellExecuteW(nullptr, L"open", ancho(rutaODireccion).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(r) > 32;
}

bool revelar(std::string_view ruta)
{
    if (ruta.empty())
        return false;
    ComHilo com;
    PIDLIST_ABSOLUTE item = nullptr;
    if (FAILED(SHParseDisplayName(ancho(ruta).c_str(), nullptr, &item, 0, nullptr)) || !item)
        return false;
    const HRESULT r = SHOpenFolderAndSelectItems(item, 0, nullptr, 0);
    CoTaskMemFree(item);
    return SUCCEEDED(r);
}

bool aPapelera(std::string_view ruta)
{
    if (ruta.empty())
        return false;
    // The shell reads a list of paths that ends with an empty one.
    std::wstring lista = ancho(ruta);
    lista.append(2, L'\0');
    SHFILEOPSTRUCTW op{};
    op.wFunc = FO_DELETE;
    op.pFrom = lista.c_str();
    op.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    return SHFileOperationW(&op) == 0 && !op.fAnyOperationsAborted;
}

namespace {

std::vector<std::string> rutasElegidas(IFileOpenDialog *dialogo)
{
    std::vector<std::string> rutas;
    Com<IShellItemArray> items;
    DWORD cuantos = 0;
    if (FAILED(dialogo->GetResults(items.put())) || FAILED(items->GetCount(&cuantos)))
        return rutas;
    for (DWORD i = 0; i < cuantos; ++i) {
        Com<IShellItem> item;
        PWSTR ruta = nullptr;
        if (FAILED(items->GetItemAt(i, item.put())) || FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &ruta)))
            continue;
        rutas.push_back(utf8(ruta));
        CoTaskMemFree(ruta);
    }
    return rutas;
}

} // namespace

std::vector<std::string> elegirArchivos(bool multiple)
{
    ComHilo com;
    Com<IFileOpenDialog> dialogo;
    if (FAILED(CoCreateInstance(__uuidof(FileOpenDialog), nullptr, CLSCTX_INPROC_SERVER, __uuidof(IFileOpenDialog),
                                dialogo.putVoid())))
        return {};
    FILEOPENDIALOGOPTIONS opciones = 0;
    if (FAILED(dialogo->GetOptions(&opciones)))
        return {};
    opciones |= FOS_FORCEFILESYSTEM | (multiple ? FOS_ALLOWMULTISELECT : 0);
    if (FAILED(dialogo->SetOptions(opciones)) || FAILED(dialogo->SetTitle(ancho(kTituloElegir).c_str()))
        || FAILED(dialogo->SetOkButtonLabel(ancho(kBotonElegir).c_str())))
        return {};
    // Cancelling is reported as a failure too; both mean no files.
    if (FAILED(dialogo->Show(GetActiveWindow())))
        return {};
    return rutasElegidas(dialogo.get());
}

} // namespace win
