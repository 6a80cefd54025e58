#pragma once

#include "deteccion_audio.h"

#include <optional>
#include <string_view>

// Lookups into the fixed detection tables, shared by the detection only.
namespace audio {

[[nodiscard]] std::optional<std::string_view> nombreDeTabla(std::string_view exe);

// The kind named by the first keyword found in an already lower-cased title, or empty.
[[nodiscard]] std::string_view claseDePalabras(std::string_view tituloMinusculas);

} // namespace audio
