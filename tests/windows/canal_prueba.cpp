#include "audio_win.h"
#include "canal_win.h"
#include "prueba.h"

#include <optional>

using canal::Lista;
using canal::Mapa;
using canal::Valor;

namespace {

struct Fila
{
    const char *metodo;
    Valor args;
    std::optional<Valor> esperado;
};

} // namespace

// Calls whose answer does not depend on what the system does: unknown names, fixed
// answers, and arguments whose defaults stop the method before Windows is reached.
PRUEBA(metodosConRespuestaFija)
{
    const std::vector<Fila> tabla{
        {"noExiste", Mapa{}, std::nullopt},
        {"OpenPath", Mapa{}, std::nullopt},
        {"audioestado", Mapa{}, std::nullopt},
        {"accesibilidad", Valor{}, Valor(true)},
        {"automatizacionEstado", Mapa{}, Valor(0)},
        {"mediaKey", Mapa{}, Valor(false)},
        {"mediaKey", Mapa{{"key", 0}}, Valor(false)},
        {"mediaKey", Mapa{{"key", "179"}}, Valor(false)},
        {"mediaKey", Valor(179), Valor(false)},
        {"sistema", Mapa{{"que", "apagar"}}, Valor(false)},
        {"sistema", Mapa{{"que", true}}, Valor(false)},
        {"appCorriendo", Mapa{{"bundle", ""}}, Valor(false)},
        {"appCorriendo", Valor("moxel"), Valor(false)},
        {"trash", Mapa{}, Valor(false)},
        {"openPath", Lista{}, Valor(false)},
        {"openUrl", Mapa{{"path", "https://example.com"}}, Valor(false)},
        {"reveal", Mapa{}, Valor(false)},
        {"setFolderIcon", Mapa{}, Valor(false)},
        {"addToSidebar", Mapa{{"path", 7}}, Valor("error")},
    };
    for (const auto &fila : tabla) {
        const auto r = win::invocar(fila.metodo, fila.args);
        IGUALES(r.has_value(), fila.esperado.has_value(), fila.metodo);
        if (r && fila.esperado)
            VERIFICA(*r == *fila.esperado);
    }
}

// Wine has an audio endpoint (with a null ALSA device) but no session enumeration, so
// this is the path of an audio system that cannot be read: the method still answers.
PRUEBA(audioSinSesionesRespondeNada)
{
    win::memoriaNavegador() = {{"chrome.exe", "musica"}};
    const auto estado = win::invocar("audioEstado", Mapa{});
    VERIFICA(estado.has_value());
    if (estado)
        VERIFICA(*estado == Valor(audio::aMapa({})));
    VERIFICA(win::memoriaNavegador().empty());
    const auto sonando = win::invocar("audioSonando", Mapa{});
    VERIFICA(sonando && *sonando == Valor(false));
}
