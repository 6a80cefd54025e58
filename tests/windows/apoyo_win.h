#pragma once

#include <string>
#include <vector>

// Helpers for the tests that make Wine (or Windows) do the real thing.
namespace apoyo {

// A new empty folder under the user's temporary folder, UTF-8.
[[nodiscard]] std::string carpetaTemporal(const std::string &nombre);

void escribirArchivo(const std::string &ruta, const std::string &contenido);
[[nodiscard]] bool existe(const std::string &ruta);
[[nodiscard]] unsigned long atributos(const std::string &ruta);

// Runs a program with separate arguments, quoted the way the C runtime splits them
// again, and answers its exit code (-1 when it did not start or took over 30 s).
int correr(const std::string &programa, const std::vector<std::string> &argumentos);

// How many items all recycle bins hold, or -1 when the shell cannot tell.
[[nodiscard]] long long enPapelera();

// Whether these tests run under Wine, which keeps no read-only attribute on folders.
[[nodiscard]] bool bajoWine();

// Removes a folder made by carpetaTemporal with everything in it.
void borrarCarpeta(const std::string &ruta);

// One argument quoted for a Windows command line.
[[nodiscard]] std::wstring citado(const std::wstring &argumento);

} // namespace apoyo
