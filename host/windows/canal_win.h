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
[[nodiscard]] std::optional<canal::Valor> invocar(const std::string &metodo, const canal::Args &args);

} // namespace win
