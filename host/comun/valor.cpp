#include "valor.h"

namespace canal {

namespace {

// Looks a key up only when `args` is a map and the value has exactly the wanted type:
// anything else counts as missing so that the caller's default applies.
template<typename T>
const T *buscar(const Args &args, std::string_view clave)
{
    const auto *mapa = std::get_if<Mapa>(&args.base());
    if (!mapa)
        return nullptr;
    const auto it = mapa->find(clave);
    return it == mapa->end() ? nullptr : std::get_if<T>(&it->second.base());
}

template<typename T>
T leer(const Args &args, std::string_view clave, T defecto)
{
    const T *valor = buscar<T>(args, clave);
    return valor ? *valor : defecto;
}

} // namespace

bool operator==(const Valor &a, const Valor &b) { return a.base() == b.base(); }

Argumentos leerArgumentos(const Args &args)
{
    Argumentos a;
    a.path = leer<std::string>(args, "path", {});
    a.url = leer<std::string>(args, "url", {});
    a.multiple = leer<bool>(args, "multiple", true);
    a.key = leer<std::int64_t>(args, "key", 0);
    a.que = leer<std::string>(args, "que", {});
    a.bundle = leer<std::string>(args, "bundle", {});
    return a;
}

} // namespace canal
