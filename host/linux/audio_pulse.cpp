/*
 * Talks to the PulseAudio sound server through libpulse and makes its asynchronous requests look
 * synchronous. Each request method sets one deadline, gets a ready context from conectar, starts
 * requests counted in an Espera, and lets esperar turn the main loop until the callbacks have
 * brought the count to zero. The context and loop are kept between calls and dropped when a wait
 * breaks off. The loop runs only inside these calls, on the calling thread, so one object must not
 * be used from two threads at once.
 */
#include "audio_pulse.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/operation.h>
#include <pulse/proplist.h>
#include <pulse/volume.h>

#include <charconv>
#include <cstdlib>
#include <vector>

using namespace std::chrono;

// Tracks a group of requests as one. Callbacks keep a pointer to it, so it must live until esperar
// has finished or cancelled them.
struct ConexionPulse::Espera
{
    int pendientes = 0;
    bool fallo = false;
    std::vector<pa_operation *> operaciones;

    // Counts a started operation; a null one (the context refused it) is a failure.
    void iniciar(pa_operation *o)
    {
        if (!o) {
            fallo = true;
            return;
        }
        operaciones.push_back(o);
        ++pendientes;
    }
    void terminar(bool bien)
    {
        fallo = fallo || !bien;
        --pendientes;
    }
};

namespace {

using Espera = ConexionPulse::Espera;

std::string propiedad(const pa_proplist *p, const char *clave)
{
    const char *v = p ? pa_proplist_gets(p, clave) : nullptr;
    return v ? std::string(v) : std::string();
}

audio_linux::Flujo leerFlujo(const pa_proplist *p, int pausado, int mudo)
{
    audio_linux::Flujo f;
    const std::string pid = propiedad(p, PA_PROP_APPLICATION_PROCESS_ID);
    // A missing or unreadable process id becomes 0.
    if (std::from_chars(pid.data(), pid.data() + pid.size(), f.pid).ec != std::errc())
        f.pid = 0;
    f.binario = propiedad(p, PA_PROP_APPLICATION_PROCESS_BINARY);
    f.rol = propiedad(p, PA_PROP_MEDIA_ROLE);
    f.pausado = pausado != 0;
    f.mudo = mudo != 0;
    return f;
}

struct Lista
{
    Espera *espera;
    std::vector<audio_linux::Flujo> *destino;
};

// libpulse calls a list callback once per item and once more at the end (eol > 0), or
// once with eol < 0 when the request failed.
void alReproducir(pa_context *, const pa_sink_input_info *i, int eol, void *datos)
{
    auto *l = static_cast<Lista *>(datos);
    // The closing call carries no item, so it must be told apart before i is read.
    if (eol != 0)
        l->espera->terminar(eol > 0);
    else if (i)
        l->destino->push_back(leerFlujo(i->proplist, i->corked, i->mute));
}

void alGrabar(pa_context *, const pa_source_output_info *i, int eol, void *datos)
{
    auto *l = static_cast<Lista *>(datos);
    if (eol != 0)
        l->espera->terminar(eol > 0);
    else if (i)
        l->destino->push_back(leerFlujo(i->proplist, i->corked, i->mute));
}

struct Sumidero
{
    Espera espera;
    bool hallado = false;
    std::uint32_t indice = 0;
    pa_cvolume volumen{};
    bool mudo = false;
};

void alSumidero(pa_context *, const pa_sink_info *i, int eol, void *datos)
{
    auto *s = static_cast<Sumidero *>(datos);
    if (eol != 0) {
        s->espera.terminar(eol > 0);
    } else if (i) {
        s->hallado = true;
        s->indice = i->index;
        s->volumen = i->volume;
        s->mudo = i->mute != 0;
    }
}

void alTerminar(pa_context *, int exito, void *datos) { static_cast<Espera *>(datos)->terminar(exito != 0); }

// The server's own name for whatever sink is the default, understood by both PulseAudio
// and pipewire-pulse; it saves asking for the server's information first.
constexpr const char *kSumideroPorDefecto = "@DEFAULT_SINK@";

} // namespace

ConexionPulse::ConexionPulse(std::string servidor, milliseconds plazo) : _servidor(std::move(servidor)), _plazo(plazo)
{}

ConexionPulse::~ConexionPulse() { cerrar(); }

void ConexionPulse::cerrar()
{
    // The context uses the loop's API, so it goes first. Clearing both pointers lets this run
    // again without freeing twice.
    if (_contexto) {
        pa_context_disconnect(_contexto);
        pa_context_unref(_contexto);
        _contexto = nullptr;
    }
    if (_bucle) {
        pa_mainloop_free(_bucle);
        _bucle = nullptr;
    }
}

bool ConexionPulse::iterar(const std::function<bool()> &listo, Instante limite)
{
    // The condition is tested before the context's state and the clock, so an answer that has
    // already arrived counts even at the deadline.
    while (!listo()) {
        if (!PA_CONTEXT_IS_GOOD(pa_context_get_state(_contexto)))
            return false;
        // Recomputed each round, so events that do not complete the request cannot extend the
        // wait.
        const auto resta = duration_cast<microseconds>(limite - steady_clock::now()).count();
        if (resta <= 0)
            return false;
        if (pa_mainloop_prepare(_bucle, static_cast<int>(resta)) < 0 || pa_mainloop_poll(_bucle) < 0
            || pa_mainloop_dispatch(_bucle) < 0)
            return false;
    }
    return true;
}

bool ConexionPulse::conectar(Instante limite)
{
    if (_contexto && pa_context_get_state(_contexto) == PA_CONTEXT_READY)
        return true;
    // A context that is not ready is replaced along with its loop rather than reconnected.
    cerrar();
    _bucle = pa_mainloop_new();
    if (!_bucle)
        return false;
    _contexto = pa_context_new(pa_mainloop_get_api(_bucle), "Moxel Workspace");
    const char *servidor = _servidor.empty() ? nullptr : _servidor.c_str();
    // NOAUTOSPAWN keeps libpulse from starting a server just to answer a request.
    if (!_contexto || pa_context_connect(_contexto, servidor, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        cerrar();
        return false;
    }
    const bool listo = iterar([this] { return pa_context_get_state(_contexto) == PA_CONTEXT_READY; }, limite);
    if (!listo)
        cerrar();
    return listo;
}

bool ConexionPulse::esperar(Espera &espera, Instante limite)
{
    // `hecho` means all requests ended, even if the server refused one. Only a wait that broke
    // off, or a request that never started, cancels the rest and drops the connection, so no late
    // callback writes to the caller's locals.
    const bool hecho = !espera.fallo && iterar([&espera] { return espera.pendientes == 0; }, limite);
    if (!hecho) {
        for (pa_operation *o : espera.operaciones)
            pa_operation_cancel(o);
    }
    for (pa_operation *o : espera.operaciones)
        pa_operation_unref(o);
    espera.operaciones.clear();
    if (!hecho)
        cerrar();
    return hecho && !espera.fallo;
}

std::optional<audio_linux::Flujos> ConexionPulse::flujos()
{
    // Both tries share this deadline, so a retry does not double the wait.
    const Instante limite = steady_clock::now() + _plazo;
    // A kept connection may have died with its server since the last call: one more try
    // on a fresh one picks up a server that restarted meanwhile.
    for (int intento = 0; intento < 2; ++intento) {
        // Read before conectar, which may replace the context. If none was kept, the first try was
        // already on a fresh one and is not repeated.
        const bool reusada = _contexto != nullptr;
        if (!conectar(limite))
            return std::nullopt;
        audio_linux::Flujos r;
        Espera espera;
        Lista reproduccion{&espera, &r.reproduccion};
        Lista grabacion{&espera, &r.grabacion};
        // Both lists count in the same Espera, so one wait covers them: two pending, and each
        // closing call takes one off.
        espera.iniciar(pa_context_get_sink_input_info_list(_contexto, alReproducir, &reproduccion));
        espera.iniciar(pa_context_get_source_output_info_list(_contexto, alGrabar, &grabacion));
        if (esperar(espera, limite))
            return r;
        if (!reusada)
            break;
    }
    return std::nullopt;
}

bool ConexionPulse::cambiarVolumen(int puntos)
{
    const Instante limite = steady_clock::now() + _plazo;
    if (puntos == 0 || !conectar(limite))
        return false;
    Sumidero s;
    s.espera.iniciar(pa_context_get_sink_info_by_name(_contexto, kSumideroPorDefecto, alSumidero, &s));
    // Without an item s.indice would still be 0, which can be a real sink's index, so hallado is
    // checked too.
    if (!esperar(s.espera, limite) || !s.hallado)
        return false;
    pa_cvolume volumen = s.volumen;
    // Multiplying before dividing keeps small steps: with PA_VOLUME_NORM at 65536, 5 points give
    // 327680 / 100 = 3276. The sign is applied below.
    const auto paso = static_cast<pa_volume_t>(PA_VOLUME_NORM * static_cast<unsigned>(std::abs(puntos)) / 100);
    // Channels keep their balance. Above 100 % (set by the user elsewhere) the up key
    // leaves the level alone rather than pulling it down to 100 %.
    if (puntos < 0)
        pa_cvolume_dec(&volumen, paso);
    else if (pa_cvolume_max(&volumen) < PA_VOLUME_NORM)
        pa_cvolume_inc_clamp(&volumen, paso, PA_VOLUME_NORM);
    Espera cambio;
    cambio.iniciar(pa_context_set_sink_volume_by_index(_contexto, s.indice, &volumen, alTerminar, &cambio));
    // A muted sink is unmuted by a step in either direction; both changes must succeed for a true
    // result.
    if (s.mudo)
        cambio.iniciar(pa_context_set_sink_mute_by_index(_contexto, s.indice, 0, alTerminar, &cambio));
    return esperar(cambio, limite);
}

bool ConexionPulse::alternarSilencio()
{
    const Instante limite = steady_clock::now() + _plazo;
    if (!conectar(limite))
        return false;
    Sumidero s;
    s.espera.iniciar(pa_context_get_sink_info_by_name(_contexto, kSumideroPorDefecto, alSumidero, &s));
    if (!esperar(s.espera, limite) || !s.hallado)
        return false;
    Espera cambio;
    // The new state comes from the one just read, since the request sets a value rather than
    // toggling.
    cambio.iniciar(pa_context_set_sink_mute_by_index(_contexto, s.indice, s.mudo ? 0 : 1, alTerminar, &cambio));
    return esperar(cambio, limite);
}
