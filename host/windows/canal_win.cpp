/*
 * Runs a native channel method by name. The function invocar looks the name up in a table, reads
 * the arguments, rewrites the path and calls the row's function, whose plain C++ result becomes a
 * Valor inside the row. Each row also carries a fallback answer, so a caller gets a value even
 * when reading the arguments or doing the work throws.
 */
#include "canal_win.h"

#include "audio_win.h"
#include "carpeta_win.h"
#include "procesos_win.h"
#include "shell_win.h"
#include "sistema_win.h"

#include <array>
#include <string_view>
#include <utility>

namespace win {

namespace {

using canal::Argumentos;
using canal::Lista;
using canal::Valor;

// One row of the table. Both members are plain function pointers, so the lambdas in kMetodos
// cannot capture anything: all they need must come through Argumentos.
struct Metodo
{
    std::string_view nombre;
    Valor (*correr)(const Argumentos &);
    // What a failure answers, so that nothing escapes as an exception.
    Valor (*negativo)();
};

Valor falso() { return false; }

Valor listaDeTextos(const std::vector<std::string> &rutas)
{
    Lista lista;
    for (const auto &r : rutas)
        lista.emplace_back(r);
    return lista;
}

// The order of the product's own lookup; names are exact and case-sensitive.
const std::array<Metodo, 14> kMetodos{{
    {"setFolderIcon", [](const Argumentos &a) -> Valor { return ponerIconoCarpeta(a.path); }, falso},
    {"addToSidebar", [](const Argumentos &a) -> Valor { return fijarEnAccesoRapido(a.path); },
     []() -> Valor { return "error"; }},
    {"reveal", [](const Argumentos &a) -> Valor { return revelar(a.path); }, falso},
    {"openPath", [](const Argumentos &a) -> Valor { return abrir(a.path); }, falso},
    {"openUrl", [](const Argumentos &a) -> Valor { return abrir(a.url); }, falso},
    {"trash", [](const Argumentos &a) -> Valor { return aPapelera(a.path); }, falso},
    {"pickFiles", [](const Argumentos &a) -> Valor { return listaDeTextos(elegirArchivos(a.multiple)); },
     []() -> Valor { return Lista{}; }},
    {"mediaKey", [](const Argumentos &a) -> Valor { return pulsarTecla(a.key); }, falso},
    {"sistema", [](const Argumentos &a) -> Valor { return sistema(a.que); }, falso},
    {"accesibilidad", [](const Argumentos &) -> Valor { return true; }, []() -> Valor { return true; }},
    {"automatizacionEstado", [](const Argumentos &) -> Valor { return 0; }, []() -> Valor { return 0; }},
    {"appCorriendo", [](const Argumentos &a) -> Valor { return appCorriendo(a.bundle); }, falso},
    {"audioSonando", [](const Argumentos &) -> Valor { return audioEstado().sonando; }, falso},
    {"audioEstado", [](const Argumentos &) -> Valor { return audio::aMapa(audioEstado()); },
     []() -> Valor { return audio::aMapa({}); }},
}};

} // namespace

// Replacing byte by byte suits UTF-8, where the byte of "/" never occurs inside a longer
// character.
std::string barrasNativas(std::string ruta)
{
    for (char &c : ruta) {
        if (c == '/')
            c = '\\';
    }
    return ruta;
}

std::optional<Valor> invocar(const std::string &metodo, const canal::Args &args)
{
    for (const auto &m : kMetodos) {
        if (m.nombre != metodo)
            continue;
        try {
            // Reading the arguments sits inside the try, so an exception from it also ends in the
            // row's negative answer.
            Argumentos a = canal::leerArgumentos(args);
            // Only the path is rewritten; a.url keeps its forward slashes, which openUrl needs.
            a.path = barrasNativas(std::move(a.path));
            return m.correr(a);
        } catch (...) {
            return m.negativo();
        }
    }
    // An unknown name gives no value at all, which the caller can tell apart from a method that
    // answered false.
    return std::nullopt;
}

} // namespace win
