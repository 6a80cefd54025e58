#pragma once

#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

// A harness small enough to build with any C++20 compiler, including the Windows cross
// compiler whose programs run under Wine, where no test framework is installed. Each
// PRUEBA counts once; it fails when any of its checks fails. The last line printed is
// "N passed, M failed" so that CI reads the result.
namespace prueba {

struct Caso
{
    const char *nombre;
    void (*cuerpo)();
};

inline std::vector<Caso> &casos()
{
    static std::vector<Caso> lista;
    return lista;
}

inline int &fallosDelCaso()
{
    static int fallos = 0;
    return fallos;
}

inline bool registrar(const char *nombre, void (*cuerpo)())
{
    casos().push_back({nombre, cuerpo});
    return true;
}

inline void fallo(const std::string &que, const char *archivo, int linea)
{
    ++fallosDelCaso();
    std::cout << "  FALLO " << archivo << ":" << linea << ": " << que << "\n";
}

template<typename A, typename B>
void iguales(const A &a, const B &b, const char *textoA, const char *textoB, const std::string &fila,
             const char *archivo, int linea)
{
    if (a == b)
        return;
    std::ostringstream que;
    que << textoA << " != " << textoB;
    if constexpr (requires(std::ostream & o) { o << a << b; })
        que << " (" << a << " vs " << b << ")";
    if (!fila.empty())
        que << " [" << fila << "]";
    fallo(que.str(), archivo, linea);
}

int correr();

} // namespace prueba

#define PRUEBA_UNIR2(a, b) a##b
#define PRUEBA_UNIR(a, b) PRUEBA_UNIR2(a, b)

#define PRUEBA(nombre)                                                                                                 \
    static void nombre();                                                                                              \
    [[maybe_unused]] static const bool PRUEBA_UNIR(registrada_, nombre) = prueba::registrar(#nombre, nombre);          \
    static void nombre()

#define VERIFICA(cond)                                                                                                 \
    do {                                                                                                               \
        if (!(cond))                                                                                                   \
            prueba::fallo(#cond, __FILE__, __LINE__);                                                                  \
    } while (false)

// IGUALES(a, b) or IGUALES(a, b, fila): `fila` names the table row in the failure line.
#define IGUALES(a, b, ...) prueba::iguales((a), (b), #a, #b, std::string{__VA_ARGS__}, __FILE__, __LINE__)
