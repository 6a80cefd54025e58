#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

// The values that cross the native channel "moxel/workspace", kept free of any UI toolkit
// so that the Win32 core cross-compiles alone; the host's adapter maps them to its own
// variant type in both directions.
namespace canal {

struct Valor;
using Lista = std::vector<Valor>;
using Mapa = std::map<std::string, Valor, std::less<>>;

struct Valor : std::variant<std::monostate, bool, std::int64_t, double, std::string, Lista, Mapa>
{
    using variant::variant;
    Valor(int n) : variant(std::int64_t{n}) {}
    Valor(const char *texto) : variant(std::string(texto)) {}

    [[nodiscard]] const variant &base() const { return *this; }
};

[[nodiscard]] bool operator==(const Valor &a, const Valor &b);

// A channel call's arguments: normally a map, but whatever the caller sent is accepted.
using Args = Valor;

// Every argument a method may read, already with the channel's defaults applied for a
// missing key, a value of another type, or arguments that are not a map.
struct Argumentos
{
    std::string path;
    std::string url;
    bool multiple = true;
    std::int64_t key = 0;
    std::string que;
    std::string bundle;

    bool operator==(const Argumentos &) const = default;
};

[[nodiscard]] Argumentos leerArgumentos(const Args &args);

} // namespace canal
