#include "apoyo_win.h"
#include "carpeta_win.h"
#include "comandos.h"
#include "procesos_win.h"
#include "prueba.h"
#include "texto_win.h"

#include <windows.h>

#include <ostream>

PRUEBA(literalesDePowershell)
{
    const std::vector<std::pair<const char *, const char *>> tabla{
        {"C:\\Users\\ana\\Moxel", "C:\\Users\\ana\\Moxel"},
        {"C:\\Users\\ana\\O'Brien's", "C:\\Users\\ana\\O''Brien''s"},
        {"''", "''''"},
        {"", ""},
        {"C:\\Música\\$env:x", "C:\\Música\\$env:x"},
    };
    for (const auto &[texto, literal] : tabla)
        IGUALES(win::literalPowershell(texto), literal, texto);

    IGUALES(win::comandoAccesoRapido("C:\\Users\\ana\\D'Moxel"),
            "(New-Object -ComObject shell.application).Namespace('C:\\Users\\ana\\D''Moxel')"
            ".Self.InvokeVerb('pintohome')");
    IGUALES(win::parametrosPowershell("Get-Date"),
            "-NoProfile -NonInteractive -WindowStyle Hidden -Command \"Get-Date\"");
}

PRUEBA(argumentosDelArranqueAutomatico)
{
    const std::vector<std::string> esperado{
        "add", "HKCU\\Software\\Microsoft\\Windows\\CurrentVersion\\Run",
        "/v",  "Moxel Workspace",
        "/t",  "REG_SZ",
        "/d",  "\"C:\\Program Files\\Moxel Workspace\\moxel_app.exe\" --minimizado",
        "/f",
    };
    VERIFICA(win::argumentosArranque("C:\\Program Files\\Moxel Workspace\\moxel_app.exe") == esperado);
}

PRUEBA(citadoParaLineaDeComandos)
{
    const std::vector<std::pair<const wchar_t *, const wchar_t *>> tabla{
        {L"add", L"add"},
        {L"Moxel Workspace", L"\"Moxel Workspace\""},
        {L"\"C:\\a b\\m.exe\" --minimizado", L"\"\\\"C:\\a b\\m.exe\\\" --minimizado\""},
        {L"C:\\dir\\", L"C:\\dir\\"},
        {L"C:\\a b\\", L"\"C:\\a b\\\\\""},
        {L"", L"\"\""},
    };
    for (const auto &[argumento, linea] : tabla)
        VERIFICA(apoyo::citado(argumento) == linea);
}

// The real "reg" of the system reads the same argument list back into one value. A test
// key stands in for the Run key so that running the tests on a real PC starts nothing.
PRUEBA(regAddEscribeElValorDeArranque)
{
    const std::string clave = "HKCU\\Software\\MoxelPruebas\\Run";
    const std::string programa = win::rutaPrograma();
    auto argumentos = win::argumentosArranque(programa);
    argumentos[1] = clave;
    for (int vez = 0; vez < 2; ++vez)
        IGUALES(apoyo::correr("reg.exe", argumentos), 0);

    wchar_t dato[1024];
    DWORD tamano = sizeof dato;
    const LSTATUS r = RegGetValueW(HKEY_CURRENT_USER, L"Software\\MoxelPruebas\\Run", L"Moxel Workspace", RRF_RT_REG_SZ,
                                   nullptr, dato, &tamano);
    IGUALES(r, ERROR_SUCCESS);
    if (r == ERROR_SUCCESS)
        IGUALES(win::utf8(dato), "\"" + programa + "\" --minimizado");

    HKEY run = nullptr;
    DWORD valores = 0;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\MoxelPruebas\\Run", 0, KEY_READ, &run) == ERROR_SUCCESS) {
        RegQueryInfoKeyW(run, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &valores, nullptr, nullptr, nullptr,
                         nullptr);
        RegCloseKey(run);
    }
    IGUALES(valores, 1ul);
    RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\MoxelPruebas");
}

// The hidden runner starts PowerShell through the shell, waits and reads the exit code.
// Wine ships a PowerShell stub that ends at once with 0, so only that path is checked
// here; what the pin itself does in Explorer needs a real Windows.
PRUEBA(powershellOcultoEsperaSuCodigo) { IGUALES(win::powershellOculto("exit 0", win::kLimitePowershellMs), 0); }
