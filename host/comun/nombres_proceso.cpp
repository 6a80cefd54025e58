/*
 * Reduces process names to one comparable form, changing only the bytes A to Z, so a UTF-8 letter
 * such as Ñ stays as it is.
 */
#include "nombres_proceso.h"

std::string minusculasAscii(std::string_view texto)
{
    std::string r(texto);
    for (char &c : r) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return r;
}

std::string nombreDeImagen(std::string_view ruta)
{
    // npos means the path is already a bare name.
    const auto corte = ruta.find_last_of("\\/");
    return minusculasAscii(corte == std::string_view::npos ? ruta : ruta.substr(corte + 1));
}

std::string ejecutableBuscado(std::string_view bundle)
{
    std::string nombre = minusculasAscii(bundle);
    if (nombre.empty() || nombre.ends_with(".exe"))
        return nombre;
    return nombre + ".exe";
}
