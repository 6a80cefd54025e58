/*
 * Answers questions about processes through their executable files: the name behind a pid, whether
 * a given program is running, and where this program lies. Names are compared in lower case, and
 * the handles opened for a query are closed before its result is returned.
 */
#include "procesos_win.h"

#include "nombres_proceso.h"
#include "texto_win.h"

#include <windows.h>
#include <tlhelp32.h>

namespace win {

std::string nombreProceso(std::uint32_t pid)
{
    HANDLE proceso = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!proceso)
        return {};
    wchar_t ruta[MAX_PATH];
    // Goes in as the buffer's capacity and comes back as the length without the terminator, which
    // is why it can bound the text below.
    DWORD largo = MAX_PATH;
    const bool leido = QueryFullProcessImageNameW(proceso, 0, ruta, &largo) != 0;
    CloseHandle(proceso);
    return leido ? nombreDeImagen(utf8({ruta, largo})) : std::string();
}

bool appCorriendo(std::string_view bundle)
{
    const std::string buscado = ejecutableBuscado(bundle);
    if (buscado.empty())
        return false;
    HANDLE foto = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (foto == INVALID_HANDLE_VALUE)
        return false;
    PROCESSENTRY32W entrada{};
    // Process32FirstW fails unless the size is set beforehand.
    entrada.dwSize = sizeof entrada;
    bool hallado = false;
    for (BOOL hay = Process32FirstW(foto, &entrada); hay && !hallado; hay = Process32NextW(foto, &entrada))
        hallado = minusculasAscii(utf8(entrada.szExeFile)) == buscado;
    CloseHandle(foto);
    return hallado;
}

std::string rutaPrograma()
{
    wchar_t ruta[MAX_PATH];
    const DWORD largo = GetModuleFileNameW(nullptr, ruta, MAX_PATH);
    // A path cut at MAX_PATH would name another file: better none at all.
    if (largo == 0 || largo >= MAX_PATH)
        return {};
    return utf8({ruta, largo});
}

} // namespace win
