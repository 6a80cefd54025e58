#pragma once

#include "workspace/doc_templates.h"

#include <qcorotask.h>

#include <chrono>

class Reloj;

// The image model behind the service, used by the "Imagen" template. The service's
// image endpoints take no link token, so none is sent.
class ImageGenService
{
public:
    static constexpr std::chrono::milliseconds kPlazoSalud{4000};
    static constexpr std::chrono::milliseconds kPlazoImagen{90000};
    // Far beyond any picture the model draws; a bigger answer is not one.
    static constexpr qint64 kImagenMaxima = 32LL * 1024 * 1024;

    // Whether a model answers; asked once, then remembered for the rest of the run.
    [[nodiscard]] static QCoro::Task<bool> disponible();
    // A PNG drawn from `descripcion`, or the reason there is none.
    [[nodiscard]] static QCoro::Task<DocGenerado> generar(QString descripcion);

    // Forgets the remembered answer (tests).
    static void _olvidar();
    // Times both deadlines on `reloj` instead of the real clock; null restores it (tests).
    static void _usarReloj(Reloj *reloj);
};

inline const QString kSinModeloImagen =
    QStringLiteral("Necesita un modelo de imagen conectado al server de Moxel. Todavía no hay ninguno.");
// There is a model, but this drawing did not come: each says what happened instead.
inline const QString kImagenOcupada =
    QStringLiteral("El modelo de imagen está haciendo otro dibujo. Prueba de nuevo en un momento.");
inline const QString kImagenTardo = QStringLiteral("El modelo de imagen tardó demasiado y no terminó el dibujo.");
inline const QString kImagenFallo =
    QStringLiteral("El modelo de imagen falló: no entregó una imagen que se pueda abrir.");
