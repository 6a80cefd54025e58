#pragma once

#include <string>
#include <string_view>

// The channel speaks UTF-8 and Windows speaks UTF-16; every call crosses here.
namespace win {

[[nodiscard]] std::wstring ancho(std::string_view utf8);
[[nodiscard]] std::string utf8(std::wstring_view ancho);

} // namespace win
