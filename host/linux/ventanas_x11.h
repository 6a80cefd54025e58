#pragma once

#include "flujos_audio.h"

#include <cstdint>
#include <string>
#include <vector>

struct xcb_connection_t;

// The top-level windows of an X11 desktop, front to back, as the window manager lists
// them for taskbars (the EWMH stacking list). A Wayland desktop shows no other program's
// windows: there the list is empty, or holds only the XWayland ones, and the players'
// own titles (MPRIS) speak for the browsers instead.
class VentanasX11
{
public:
    // `pantalla`: an X display name; empty for $DISPLAY. Nothing is tried without one.
    explicit VentanasX11(std::string pantalla = {});
    ~VentanasX11();
    VentanasX11(const VentanasX11 &) = delete;
    VentanasX11 &operator=(const VentanasX11 &) = delete;

    // Every listed window with its title and its process's image name. All requests go
    // out before the first answer is read, so the cost is one round trip.
    [[nodiscard]] std::vector<audio::VentanaNavegador> ventanas(const audio_linux::NombreDePid &nombre);

private:
    bool conectar();
    void cerrar();

    std::string _pantalla;
    xcb_connection_t *_conexion = nullptr;
    std::uint32_t _raiz = 0;
    std::uint32_t _pila = 0; // _NET_CLIENT_LIST_STACKING
    std::uint32_t _pid = 0; // _NET_WM_PID
    std::uint32_t _nombre = 0; // _NET_WM_NAME
    std::uint32_t _utf8 = 0; // UTF8_STRING
};
