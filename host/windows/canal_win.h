#pragma once

#include "valor.h"

#include <optional>
#include <string>

// The Windows side of the native channel "moxel/workspace", without any UI toolkit: the
// host's adapter converts its own values to `canal::Valor` and back.
namespace win {

// Runs one channel method. Nothing for a method name the channel does not have (the
// toolkit's "not implemented"); a Windows failure is the method's own negative answer
// (false, "error", an empty list), never an exception. Runs synchronously on the
// calling thread, which for the host is the window's thread.
// A "path" argument may come with "/" (the form Qt and the app use): Windows shell calls
// want backslashes, so every path is made native here before any method sees it.
[[nodiscard]] std::optional<canal::Valor> invocar(const std::string &metodo, const canal::Args &args);

// `ruta` with every "/" turned into a backslash: C:/a b/c becomes C:\a b\c, and
// //srv/x becomes \\srv\x.
[[nodiscard]] std::string barrasNativas(std::string ruta);

} // namespace win
