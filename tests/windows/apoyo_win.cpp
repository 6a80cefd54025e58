/*
 * Gives the Windows tests their files, processes and recycle bin counts through direct Win32
 * calls. Paths come in as UTF-8 and are widened for the W functions.
 */
#include "apoyo_win.h"

#include "texto_win.h"

#include <windows.h>
#include <shellapi.h>

namespace apoyo {

std::string carpetaTemporal(const std::string &nombre)
{
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    // GetTempPathW ends its result with a backslash, so the name follows directly. The process id
    // keeps test programs that run at the same time apart.
    const std::wstring ruta = std::wstring(base) + win::ancho(nombre) + L"-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(ruta.c_str(), nullptr);
    return win::utf8(ruta);
}

void escribirArchivo(const std::string &ruta, const std::string &contenido)
{
    HANDLE h =
        CreateFileW(win::ancho(ruta).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return;
    DWORD escritos = 0;
    WriteFile(h, contenido.data(), static_cast<DWORD>(contenido.size()), &escritos, nullptr);
    CloseHandle(h);
}

bool existe(const std::string &ruta) { return GetFileAttributesW(win::ancho(ruta).c_str()) != INVALID_FILE_ATTRIBUTES; }

unsigned long atributos(const std::string &ruta) { return GetFileAttributesW(win::ancho(ruta).c_str()); }

long long enPapelera()
{
    SHQUERYRBINFO info{};
    // The shell checks this size to know the structure's version, so it must be set before the
    // call.
    info.cbSize = sizeof info;
    return SUCCEEDED(SHQueryRecycleBinW(nullptr, &info)) ? info.i64NumItems : -1;
}

bool bajoWine()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    // Wine's ntdll exports this function and the one of Windows does not.
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

void borrarCarpeta(const std::string &ruta)
{
    const std::wstring ancha = win::ancho(ruta);
    // A folder that was given an icon may be read-only, which can stand in the way of its removal.
    SetFileAttributesW(ancha.c_str(), FILE_ATTRIBUTE_NORMAL);
    std::wstring lista = ancha;
    // pFrom is a list of paths closed by an extra null; without it the shell would read on past
    // the path.
    lista.append(2, L'\0');
    SHFILEOPSTRUCTW op{};
    op.wFunc = FO_DELETE;
    op.pFrom = lista.c_str();
    // Without FOF_ALLOWUNDO the folder is erased, not recycled, so cleaning up does not change the
    // count of enPapelera.
    op.fFlags = FOF_NOCONFIRMATION | FOF_SILENT | FOF_NOERRORUI;
    SHFileOperationW(&op);
}

std::wstring citado(const std::wstring &argumento)
{
    // An empty argument needs the quotes too, or it would vanish from the command line.
    if (!argumento.empty() && argumento.find_first_of(L" \t\"") == std::wstring::npos)
        return argumento;
    // Backslashes are literal except right before a quote, where they escape it.
    std::wstring r = L"\"";
    size_t barras = 0;
    for (wchar_t c : argumento) {
        if (c == L'\\') {
            ++barras;
            continue;
        }
        // One backslash before a quote becomes 1 * 2 + 1 = 3, before any other character it stays
        // one.
        r.append(c == L'"' ? barras * 2 + 1 : barras, L'\\');
        barras = 0;
        r += c;
    }
    r.append(barras * 2, L'\\');
    return r + L"\"";
}

int correr(const std::string &programa, const std::vector<std::string> &argumentos)
{
    std::wstring linea = citado(win::ancho(programa));
    for (const auto &a : argumentos)
        linea += L" " + citado(win::ancho(a));
    STARTUPINFOW inicio{};
    inicio.cb = sizeof inicio;
    PROCESS_INFORMATION proceso{};
    // CreateProcessW may write into the command line, so it gets the string's own buffer.
    if (!CreateProcessW(nullptr, linea.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &inicio,
                        &proceso))
        return -1;
    DWORD codigo = static_cast<DWORD>(-1);
    if (WaitForSingleObject(proceso.hProcess, 30000) == WAIT_OBJECT_0)
        GetExitCodeProcess(proceso.hProcess, &codigo);
    CloseHandle(proceso.hThread);
    CloseHandle(proceso.hProcess);
    return static_cast<int>(codigo);
}

} // namespace apoyo
