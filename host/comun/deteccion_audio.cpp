#include "deteccion_audio.h"

#include "nombres_proceso.h"
#include "tablas_audio.h"

#include <algorithm>
#include <set>

namespace audio {

bool cuentaGrabando(const SesionAudio &s) { return s.activa && !s.sonidosSistema && s.pid != 0; }

bool cuentaSonando(const SesionAudio &s) { return cuentaGrabando(s) && s.pico > kPicoMinimo; }

bool ventanaCandidata(const VentanaNavegador &v) { return v.visible && !v.conDueno && !v.titulo.empty(); }

std::string nombreVisible(std::string_view exe)
{
    if (const auto nombre = nombreDeTabla(exe))
        return std::string(*nombre);
    std::string r(exe.size() >= 5 ? exe.substr(0, exe.size() - 4) : exe);
    // Only ASCII: a multi-byte first letter is left as it is rather than cut in half.
    if (!r.empty() && r[0] >= 'a' && r[0] <= 'z')
        r[0] = static_cast<char>(r[0] - 'a' + 'A');
    return r;
}

std::string_view claseDeTitulo(std::string_view titulo)
{
    const std::string minusculas = minusculasAscii(titulo);
    return claseDePalabras(minusculas);
}

std::string claseNavegador(std::string_view exe, const std::vector<VentanaNavegador> &ventanas,
                           MemoriaNavegador &memoria)
{
    // Only the browser's front-most window speaks for it: that is the tab the user
    // most likely started the sound in.
    const auto ventana = std::find_if(ventanas.begin(), ventanas.end(),
                                      [&](const VentanaNavegador &v) { return ventanaCandidata(v) && v.exe == exe; });
    if (ventana != ventanas.end()) {
        if (const auto clase = claseDeTitulo(ventana->titulo); !clase.empty()) {
            memoria.insert_or_assign(std::string(exe), std::string(clase));
            return std::string(clase);
        }
    }
    const auto recordada = memoria.find(exe);
    return recordada != memoria.end() ? recordada->second : std::string(kNavegador);
}

namespace {

std::string claseDe(const std::string &exe, const Muestra &muestra, MemoriaNavegador &memoria)
{
    if (esReproductorMusica(exe))
        return std::string(kMusica);
    if (esNavegador(exe))
        return claseNavegador(exe, muestra.ventanas, memoria);
    if (esReproductorVideo(exe))
        return std::string(kVideo);
    return std::string(kDesconocido);
}

} // namespace

EstadoAudio detectar(const Muestra &muestra, MemoriaNavegador &memoria)
{
    std::set<std::string, std::less<>> grabando;
    for (const auto &s : muestra.grabacion) {
        if (cuentaGrabando(s))
            grabando.insert(s.exe);
    }

    EstadoAudio estado;
    for (const auto &s : muestra.reproduccion) {
        if (!cuentaSonando(s) || s.exe.empty())
            continue;
        // A program that plays and records at once is a call: it is reported as a
        // meeting and never as the thing the PC is playing.
        if (grabando.contains(s.exe)) {
            estado.reunion = true;
            continue;
        }
        estado.sonando = true;
        const std::string clase = claseDe(s.exe, muestra, memoria);
        if (rango(clase) > rango(estado.clase)) {
            estado.clase = clase;
            estado.app = nombreVisible(s.exe);
        }
    }
    if (!estado.sonando)
        memoria.clear();
    return estado;
}

canal::Mapa aMapa(const EstadoAudio &estado)
{
    return canal::Mapa{
        {"sonando", estado.sonando},
        {"reunion", estado.reunion},
        {"clase", estado.clase},
        {"app", estado.app},
    };
}

} // namespace audio
