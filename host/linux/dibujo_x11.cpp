#include "dibujo_x11.h"

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <string_view>

namespace dibujo_x11 {

bool renderizadoDirecto(xcb_connection_t *conexion)
{
    constexpr std::array<std::string_view, 2> kExtensiones{"DRI3", "DRI2"};
    // Both questions go out before the first answer is read: one round trip.
    std::array<xcb_query_extension_cookie_t, kExtensiones.size()> preguntas{};
    for (size_t i = 0; i < kExtensiones.size(); ++i)
        preguntas[i] = xcb_query_extension(conexion, uint16_t(kExtensiones[i].size()), kExtensiones[i].data());
    bool alguna = false;
    for (const auto pregunta : preguntas) {
        auto *r = xcb_query_extension_reply(conexion, pregunta, nullptr);
        alguna = alguna || (r && r->present);
        std::free(r);
    }
    return alguna;
}

} // namespace dibujo_x11
