/*
 * Checks how channel arguments are read and how process names are normalised, both with tables
 * whose row name or input appears in the failure line. The argument rows compare the whole struct,
 * so one wrong field fails the row even when the others are right.
 */
#include "nombres_proceso.h"
#include "prueba.h"
#include "valor.h"

#include <ostream>

using namespace canal;

namespace canal {

// Must be in namespace canal, where argument-dependent lookup from the harness finds it.
std::ostream &operator<<(std::ostream &o, const Argumentos &a)
{
    return o << "{path=" << a.path << " url=" << a.url << " multiple=" << a.multiple << " key=" << a.key
             << " que=" << a.que << " bundle=" << a.bundle << "}";
}

} // namespace canal

PRUEBA(argumentosConSusValoresPorDefecto)
{
    const Argumentos defecto;
    Argumentos completos;
    completos.path = "C:\\Users\\ana\\Moxel";
    completos.url = "https://example.com";
    completos.multiple = false;
    completos.key = 179;
    completos.que = "bloquear";
    completos.bundle = "Spotify";
    // 5,000,000,000 does not fit in 32 bits, so its row fails if the key is ever narrowed.
    Argumentos clave64 = defecto;
    clave64.key = 5'000'000'000;

    struct Fila
    {
        const char *nombre;
        Args args;
        Argumentos esperado;
    };
    const std::vector<Fila> tabla{
        {"no es un mapa", Valor("texto"), defecto},
        {"nulo", Valor{}, defecto},
        {"mapa vacío", Mapa{}, defecto},
        {"todas las claves",
         Mapa{{"path", completos.path},
              {"url", completos.url},
              {"multiple", false},
              {"key", 179},
              {"que", "bloquear"},
              {"bundle", "Spotify"}},
         completos},
        {"tipos equivocados",
         Mapa{{"path", 3}, {"url", true}, {"multiple", "no"}, {"key", "179"}, {"que", Lista{}}, {"bundle", 1.5}},
         defecto},
        {"clave booleana o decimal no es número", Mapa{{"key", true}}, defecto},
        {"clave decimal", Mapa{{"key", 179.0}}, defecto},
        {"clave de 64 bits", Mapa{{"key", std::int64_t{5'000'000'000}}}, clave64},
        {"claves con otra mayúscula", Mapa{{"Path", "x"}, {"KEY", 3}}, defecto},
    };
    // A value of the wrong type must yield the default, with no conversion: 179.0 and "179" both
    // leave key at 0.
    for (const auto &fila : tabla)
        IGUALES(leerArgumentos(fila.args), fila.esperado, fila.nombre);
}

PRUEBA(nombresDeProcesos)
{
    // In Ñandú.EXE only the ASCII letters fold: the ending changes, Ñ stays.
    const std::vector<std::pair<const char *, const char *>> imagenes{
        {"C:\\Program Files\\Spotify\\Spotify.exe", "spotify.exe"},
        {"C:/Apps/VLC.EXE", "vlc.exe"},
        {"Zoom.exe", "zoom.exe"},
        {"C:\\Música\\Ñandú.EXE", "Ñandú.exe"},
        {"", ""},
    };
    for (const auto &[ruta, nombre] : imagenes)
        IGUALES(nombreDeImagen(ruta), nombre, ruta);

    // my.exe.app gains .exe because only the end of the name is tested.
    const std::vector<std::pair<const char *, const char *>> buscados{
        {"Spotify", "spotify.exe"},       {"spotify.exe", "spotify.exe"}, {"VLC.EXE", "vlc.exe"}, {"", ""},
        {"my.exe.app", "my.exe.app.exe"},
    };
    for (const auto &[bundle, exe] : buscados)
        IGUALES(ejecutableBuscado(bundle), exe, bundle);
}
