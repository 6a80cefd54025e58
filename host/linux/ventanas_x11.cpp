/*
 * Lists the windows that an X11 window manager publishes, with title, owner flag and program name,
 * over one xcb connection kept between calls. A listing connects if needed, reads the stacking
 * list from the root window, sends four property requests per window and then collects the replies
 * in the same order. A connection found broken is closed, and the next listing opens another and
 * looks up the root window and the atoms again.
 */
#include "ventanas_x11.h"

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Replies and errors are allocated by xcb and freed by the caller.
template<typename T>
using Respuesta = std::unique_ptr<T, decltype(&std::free)>;

template<typename T>
Respuesta<T> tomar(T *r)
{
    return Respuesta<T>(r, &std::free);
}

// Null when the request failed, for instance because the window closed after it was listed;
// `texto` and `primero32` both accept that.
Respuesta<xcb_get_property_reply_t> leer(xcb_connection_t *c, xcb_get_property_cookie_t cookie)
{
    xcb_generic_error_t *error = nullptr;
    auto r = tomar(xcb_get_property_reply(c, cookie, &error));
    // An error not taken here would wait in the event queue, which nobody reads.
    std::free(error);
    return r;
}

std::string texto(const xcb_get_property_reply_t *r)
{
    // A property the window lacks comes back with format 0, so it ends here as an empty string
    // too.
    if (!r || r->format != 8)
        return {};
    const auto largo = static_cast<size_t>(xcb_get_property_value_length(r));
    return {static_cast<const char *>(xcb_get_property_value(r)), largo};
}

// WM_NAME of type STRING is Latin-1.
std::string deLatin1(const std::string &s)
{
    std::string r;
    r.reserve(s.size());
    for (const unsigned char c : s) {
        if (c < 0x80) {
            r += static_cast<char>(c);
        } else {
            // Two UTF-8 bytes: 0xE9 (é) gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
            r += static_cast<char>(0xC0 | (c >> 6));
            r += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return r;
}

// 0 stands for a missing, empty or wrongly typed property, so callers read it as "none".
std::uint32_t primero32(const xcb_get_property_reply_t *r)
{
    if (!r || r->format != 32 || xcb_get_property_value_length(r) < 4)
        return 0;
    std::uint32_t v = 0;
    std::memcpy(&v, xcb_get_property_value(r), sizeof v);
    return v;
}

// That is 4096 bytes; a longer title is cut.
constexpr std::uint32_t kLargoTitulo = 1024; // in 32-bit units
constexpr std::uint32_t kMaxVentanas = 4096;

} // namespace

VentanasX11::VentanasX11(std::string pantalla) : _pantalla(std::move(pantalla)) {}

VentanasX11::~VentanasX11() { cerrar(); }

void VentanasX11::cerrar()
{
    if (_conexion)
        xcb_disconnect(_conexion);
    _conexion = nullptr;
}

bool VentanasX11::conectar()
{
    if (_conexion && !xcb_connection_has_error(_conexion))
        return true;
    cerrar();
    const char *pantalla = _pantalla.empty() ? std::getenv("DISPLAY") : _pantalla.c_str();
    if (!pantalla || !*pantalla)
        return false;
    int numero = 0;
    _conexion = xcb_connect(pantalla, &numero);
    // `xcb_connect` returns an object even when it fails, and that object must be disconnected as
    // well.
    if (xcb_connection_has_error(_conexion)) {
        cerrar();
        return false;
    }
    auto it = xcb_setup_roots_iterator(xcb_get_setup(_conexion));
    // The display name chooses the screen: ":0.1" sets `numero` to 1, one step along the list.
    // Running out of screens leaves `rem` at 0.
    for (int i = 0; i < numero && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.rem) {
        cerrar();
        return false;
    }
    _raiz = it.data->root;
    constexpr std::array<const char *, 4> kNombres{"_NET_CLIENT_LIST_STACKING", "_NET_WM_PID", "_NET_WM_NAME",
                                                   "UTF8_STRING"};
    std::array<xcb_intern_atom_cookie_t, 4> pedidos{};
    // All four requests leave before a reply is read. The 0 asks the server to create an atom that
    // does not exist yet.
    for (size_t i = 0; i < kNombres.size(); ++i)
        pedidos[i] = xcb_intern_atom(_conexion, 0, static_cast<uint16_t>(std::strlen(kNombres[i])), kNombres[i]);
    std::array<std::uint32_t *, 4> destinos{&_pila, &_pid, &_nombre, &_utf8};
    for (size_t i = 0; i < pedidos.size(); ++i) {
        auto r = tomar(xcb_intern_atom_reply(_conexion, pedidos[i], nullptr));
        *destinos[i] = r ? r->atom : 0;
    }
    return _pila && _pid && _nombre && _utf8;
}

std::vector<audio::VentanaNavegador> VentanasX11::ventanas(const audio_linux::NombreDePid &nombre)
{
    std::vector<audio::VentanaNavegador> lista;
    if (!conectar())
        return lista;
    const auto pila = leer(_conexion, xcb_get_property(_conexion, 0, _raiz, _pila, XCB_ATOM_WINDOW, 0, kMaxVentanas));
    if (!pila || pila->format != 32)
        return lista;
    const auto *ids = static_cast<const xcb_window_t *>(xcb_get_property_value(pila.get()));
    // The length is in bytes: 12 bytes are three windows. `ids` points into the reply, so `pila`
    // must outlive it.
    const auto cuantas = static_cast<size_t>(xcb_get_property_value_length(pila.get())) / sizeof(xcb_window_t);

    struct Pedido
    {
        xcb_get_property_cookie_t pid, nombre, viejo, dueno;
    };
    std::vector<Pedido> pedidos(cuantas);
    // The stacking list runs bottom to top; the detection wants the front first.
    for (size_t i = 0; i < cuantas; ++i) {
        // With three windows, i = 0 takes ids[2], the topmost.
        const xcb_window_t v = ids[cuantas - 1 - i];
        pedidos[i] = {xcb_get_property(_conexion, 0, v, _pid, XCB_ATOM_CARDINAL, 0, 1),
                      xcb_get_property(_conexion, 0, v, _nombre, _utf8, 0, kLargoTitulo),
                      xcb_get_property(_conexion, 0, v, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, kLargoTitulo),
                      xcb_get_property(_conexion, 0, v, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1)};
    }
    lista.reserve(cuantas);
    for (const Pedido &p : pedidos) {
        audio::VentanaNavegador v;
        const auto pid = leer(_conexion, p.pid);
        const auto titulo = leer(_conexion, p.nombre);
        // Read even when the newer title is present, so that no reply is left unclaimed in the
        // connection.
        const auto viejo = leer(_conexion, p.viejo);
        v.conDueno = primero32(leer(_conexion, p.dueno).get()) != 0;
        v.titulo = texto(titulo.get());
        if (v.titulo.empty())
            v.titulo = deLatin1(texto(viejo.get()));
        // `ventanaCandidata` judges `v`, so the owner flag and the title are filled in before it.
        // Other windows stay in the list with no program name, which saves looking up their
        // process.
        if (const std::uint32_t n = primero32(pid.get()); n && nombre && audio::ventanaCandidata(v))
            v.exe = audio_linux::ejecutable(nombre(n));
        lista.push_back(std::move(v));
    }
    // The replies read so far are already copied into `lista`, so closing here does not affect
    // what is returned.
    if (xcb_connection_has_error(_conexion))
        cerrar();
    return lista;
}
