/*
 * Converts text between UTF-8 and UTF-16 in two passes: one call measures, the next fills a string
 * of that size.
 */
#include "texto_win.h"

#include <windows.h>

namespace win {

std::wstring ancho(std::string_view utf8)
{
    // The system call treats a length of zero as an error, so empty text is answered here.
    if (utf8.empty())
        return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring r(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), r.data(), n);
    return r;
}

std::string utf8(std::wstring_view ancho)
{
    if (ancho.empty())
        return {};
    // The explicit length means the view needs no terminator, and n counts none.
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, ancho.data(), static_cast<int>(ancho.size()), nullptr, 0, nullptr, nullptr);
    std::string r(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, ancho.data(), static_cast<int>(ancho.size()), r.data(), n, nullptr, nullptr);
    return r;
}

} // namespace win
