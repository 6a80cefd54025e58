#include "teclas_media.h"

using namespace Qt::Literals::StringLiterals;

namespace teclas_media {

namespace {

// The step of the Windows volume keys, so that a voice command changes as much here.
constexpr int kPaso = 2;

} // namespace

Accion deTecla(std::int64_t vk)
{
    switch (vk) {
    case 179: return {Tipo::Reproductor, u"PlayPause"_s};
    case 176: return {Tipo::Reproductor, u"Next"_s};
    case 177: return {Tipo::Reproductor, u"Previous"_s};
    case 175: return {Tipo::Volumen, {}, kPaso};
    case 174: return {Tipo::Volumen, {}, -kPaso};
    case 173: return {Tipo::Silencio};
    default: return {};
    }
}

} // namespace teclas_media
