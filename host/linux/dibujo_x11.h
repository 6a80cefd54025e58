#pragma once

struct xcb_connection_t;

namespace dibujo_x11 {

// Whether the X server lets programs draw on the graphics card themselves (DRI3 or DRI2).
// Without either, OpenGL on this display is Mesa's software rasteriser: a virtual
// machine, a remote or nested X server.
[[nodiscard]] bool renderizadoDirecto(xcb_connection_t *conexion);

} // namespace dibujo_x11
