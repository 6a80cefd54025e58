/*
 * Picks Qt Quick's software renderer when the X server offers neither DRI3 nor DRI2:
 * elegirRenderizador first leaves the cases that are not its to decide, then passes Qt's own xcb
 * connection to renderizadoDirecto.
 */
#include "dibujo_x11.h"

#include <QGuiApplication>
#include <QQuickWindow>
#include <QtGui/qguiapplication_platform.h>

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
        // Each reply is collected even after an extension was found, since an unread one would
        // stay queued in the connection. A failed query gives null, which counts as absent and
        // which free accepts.
        auto *r = xcb_query_extension_reply(conexion, pregunta, nullptr);
        alguna = alguna || (r && r->present);
        std::free(r);
    }
    return alguna;
}

void elegirRenderizador()
{
    if (qEnvironmentVariableIsSet("QT_QUICK_BACKEND") || qEnvironmentVariableIsSet("QSG_RHI_BACKEND"))
        return;
    // The offscreen platform answers as X11 too, with no connection.
    if (QGuiApplication::platformName() != u"xcb")
        return;
    // The connection belongs to Qt and is only borrowed here, so it must not be closed.
    const auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 && x11->connection() && !renderizadoDirecto(x11->connection()))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}

} // namespace dibujo_x11
