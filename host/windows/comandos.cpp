/*
 * Builds command texts by nesting: literalPowershell prepares the folder for comandoAccesoRapido,
 * whose result parametrosPowershell can wrap, and datoArranque supplies the data for
 * argumentosArranque.
 */
#include "comandos.h"

namespace win {

// For example, a'b becomes a''b; a lone apostrophe would end the literal early.
std::string literalPowershell(std::string_view texto)
{
    std::string r;
    r.reserve(texto.size());
    for (char c : texto) {
        r += c;
        if (c == '\'')
            r += '\'';
    }
    return r;
}

std::string comandoAccesoRapido(std::string_view carpeta)
{
    return "(New-Object -ComObject shell.application).Namespace('" + literalPowershell(carpeta)
        + "').Self.InvokeVerb('pintohome')";
}

std::string parametrosPowershell(std::string_view comando)
{
    return "-NoProfile -NonInteractive -WindowStyle Hidden -Command \"" + std::string(comando) + "\"";
}

std::string datoArranque(std::string_view rutaPrograma)
{
    return "\"" + std::string(rutaPrograma) + "\" " + std::string(kArgumentoMinimizado);
}

std::vector<std::string> argumentosArranque(std::string_view rutaPrograma)
{
    // The final /f overwrites an existing value without asking, so the command can be repeated.
    return {"add", std::string(kClaveRun),     "/v", std::string(kValorRun), "/t", "REG_SZ",
            "/d",  datoArranque(rutaPrograma), "/f"};
}

} // namespace win
