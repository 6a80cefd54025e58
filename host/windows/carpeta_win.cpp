/*
 * Gives a folder an icon through its desktop.ini and pins it to quick access through a hidden
 * PowerShell process. Both operations first check that the path exists. Writing the icon follows a
 * fixed order: clear the file's attributes, write it, hide it, mark the folder, then notify
 * Explorer. Pinning reduces the exit code from powershellOculto to "ok" or "error".
 */
#include "carpeta_win.h"

#include "comandos.h"
#include "procesos_win.h"
#include "texto_win.h"

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

namespace win {

namespace {

std::wstring dentro(std::wstring carpeta, std::wstring_view nombre)
{
    if (!carpeta.empty() && carpeta.back() != L'\\' && carpeta.back() != L'/')
        carpeta += L'\\';
    return carpeta + std::wstring(nombre);
}

} // namespace

bool ponerIconoCarpeta(std::string_view carpeta)
{
    const std::wstring ruta = ancho(carpeta);
    const DWORD atributos = GetFileAttributesW(ruta.c_str());
    if (atributos == INVALID_FILE_ATTRIBUTES)
        return false;
    const std::string programa = rutaPrograma();
    if (programa.empty())
        return false;
    const std::wstring ini = dentro(ruta, L"desktop.ini");
    // A hidden, system or read-only desktop.ini left by an earlier run would refuse the
    // write; a missing one is simply created below.
    SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_NORMAL);
    // The number after the comma is the index of the icon within the program file; 0 is the first.
    const std::wstring icono = ancho(programa) + L",0";
    if (!WritePrivateProfileStringW(L".ShellClassInfo", L"IconResource", icono.c_str(), ini.c_str()))
        return false;
    SetFileAttributesW(ini.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    // Explorer reads desktop.ini only in folders marked read-only (or system).
    SetFileAttributesW(ruta.c_str(), atributos | FILE_ATTRIBUTE_READONLY);
    // Tells Explorer that the folder changed, so that open views need not keep showing the old
    // icon.
    SHChangeNotify(SHCNE_UPDATEDIR, SHCNF_PATHW, ruta.c_str(), nullptr);
    return true;
}

int powershellOculto(std::string_view comando, unsigned limiteMs)
{
    const std::wstring parametros = ancho(parametrosPowershell(comando));
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof info;
    // The first flag makes the call hand back hProcess, needed for the wait and then owned here;
    // the second keeps a failed start from opening an error box.
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpFile = L"powershell.exe";
    info.lpParameters = parametros.c_str();
    info.nShow = SW_HIDE;
    if (!ShellExecuteExW(&info) || !info.hProcess)
        return -1;
    // Stays -1 unless the process ends within the limit and its exit code can be read.
    int codigo = -1;
    DWORD salida = 0;
    if (WaitForSingleObject(info.hProcess, limiteMs) == WAIT_OBJECT_0 && GetExitCodeProcess(info.hProcess, &salida))
        codigo = static_cast<int>(salida);
    CloseHandle(info.hProcess);
    return codigo;
}

std::string fijarEnAccesoRapido(std::string_view carpeta)
{
    if (GetFileAttributesW(ancho(carpeta).c_str()) == INVALID_FILE_ATTRIBUTES)
        return "error";
    return powershellOculto(comandoAccesoRapido(carpeta), kLimitePowershellMs) == 0 ? "ok" : "error";
}

} // namespace win
