#pragma once

struct xcb_connection_t;

namespace dibujo_x11 {

// Whether the X server lets programs draw on the graphics card themselves (DRI3 or DRI2).
// Without either, OpenGL on this display is Mesa's software rasteriser: a virtual
// machine, a remote or nested X server.
[[nodiscard]] bool renderizadoDirecto(xcb_connection_t *conexion);

// Before the first window: where OpenGL would be Mesa's software rasteriser, Qt Quick's own
// software renderer draws instead. It repaints only what changed (the breathing halo, not
// the whole window) and loads no OpenGL stack, so the window costs a fraction of the CPU
// and memory. The toolkit's own variables still choose when set.
void elegirRenderizador();

} // namespace dibujo_x11
