/*
 * Runs each registered case and turns the outcome into an exit code, 0 only when none failed.
 */
#include "prueba.h"

#include <exception>

int prueba::correr()
{
    int pasadas = 0;
    int fallidas = 0;
    for (const auto &caso : casos()) {
        // All cases share this counter, so it must restart before each one.
        fallosDelCaso() = 0;
        try {
            caso.cuerpo();
        } catch (const std::exception &e) {
            // An exception fails its case but lets the rest run; it carries no source line, hence
            // 0.
            fallo(std::string("excepción: ") + e.what(), caso.nombre, 0);
        }
        const bool bien = fallosDelCaso() == 0;
        std::cout << (bien ? "PASS " : "FAIL ") << caso.nombre << "\n";
        (bien ? pasadas : fallidas)++;
    }
    std::cout << pasadas << " passed, " << fallidas << " failed" << std::endl;
    return fallidas == 0 ? 0 : 1;
}

// The Windows programs are built with -municode, whose entry point is wmain.
#ifdef _WIN32
int wmain()
#else
int main()
#endif
{
    return prueba::correr();
}
