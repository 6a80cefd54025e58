#pragma once

#include <QString>

#include <cstdint>

// What a Windows virtual-key number that the module sends means on a Linux desktop: an
// order to the media player or a change to the sound server's default output.
namespace teclas_media {

enum class Tipo { Ninguna, Reproductor, Volumen, Silencio };

struct Accion
{
    Tipo tipo = Tipo::Ninguna;
    QString orden; // for the player: "PlayPause", "Next", "Previous"
    int puntos = 0; // for the volume: percent up (+) or down (-)

    bool operator==(const Accion &) const = default;
};

// 179 play/pause, 176 next, 177 previous, 175 volume up, 174 volume down, 173 mute;
// any other number is no action.
[[nodiscard]] Accion deTecla(std::int64_t vk);

} // namespace teclas_media
