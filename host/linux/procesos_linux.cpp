/*
 * Finds what a process is called from its folder under `raiz`, and tells whether some process has
 * a given name. Both use the target of the "exe" link and the text of "comm": the lookup prefers
 * the link, the search tries the text first. Nothing is kept between calls, and a process that
 * ends midway reads as an empty name.
 */
#include "procesos_linux.h"

#include "nombres_proceso.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <memory>

namespace procesos_linux {

namespace {

std::string leerEnlace(const std::string &ruta)
{
    std::array<char, 4096> buf{};
    // `readlink` adds no terminator, so the string is built from the returned length; a failure
    // gives an empty string.
    const ssize_t n = ::readlink(ruta.c_str(), buf.data(), buf.size() - 1);
    return n > 0 ? std::string(buf.data(), static_cast<size_t>(n)) : std::string();
}

// The command name, without the line feed the kernel ends it with.
std::string leerNombre(const std::string &ruta)
{
    const int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return {};
    std::array<char, 64> buf{};
    const ssize_t n = ::read(fd, buf.data(), buf.size());
    ::close(fd);
    std::string nombre(buf.data(), n > 0 ? static_cast<size_t>(n) : 0);
    while (!nombre.empty() && (nombre.back() == '\n' || nombre.back() == '\0'))
        nombre.pop_back();
    return nombre;
}

// The executable's file name; a replaced executable reads "name (deleted)".
std::string nombreDeEjecutable(const std::string &carpeta)
{
    std::string destino = leerEnlace(carpeta + "/exe");
    constexpr std::string_view kBorrado = " (deleted)";
    if (destino.ends_with(kBorrado))
        destino.resize(destino.size() - kBorrado.size());
    // "/usr/bin/foo (deleted)" has lost its suffix by now and gives "foo".
    const auto corte = destino.rfind('/');
    return corte == std::string::npos ? destino : destino.substr(corte + 1);
}

// Tells process folders from entries such as "self". Empty text is refused first, as `all_of` is
// true for an empty range.
bool esNumero(const char *texto)
{
    return *texto && std::all_of(texto, texto + std::char_traits<char>::length(texto), [](char c) {
        return c >= '0' && c <= '9';
    });
}

} // namespace

std::string nombreDeProceso(const std::string &raiz, std::uint32_t pid)
{
    if (pid == 0)
        return {};
    const std::string carpeta = raiz + "/" + std::to_string(pid);
    std::string nombre = nombreDeEjecutable(carpeta);
    return nombre.empty() ? leerNombre(carpeta + "/comm") : nombre;
}

bool appCorriendo(const std::string &raiz, std::string_view bundle)
{
    const std::string buscado = ejecutableBuscado(bundle);
    // Stops here so that an empty name is never compared with those of processes that could not be
    // read.
    if (buscado.empty())
        return false;
    const std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(raiz.c_str()), ::closedir);
    if (!dir)
        return false;
    while (const dirent *e = ::readdir(dir.get())) {
        if (!esNumero(e->d_name))
            continue;
        const std::string carpeta = raiz + "/" + e->d_name;
        // The command name is cut at 15 bytes; the executable's name is read only when
        // the short name did not already match.
        if (ejecutableBuscado(leerNombre(carpeta + "/comm")) == buscado
            || ejecutableBuscado(nombreDeEjecutable(carpeta)) == buscado)
            return true;
    }
    return false;
}

} // namespace procesos_linux
