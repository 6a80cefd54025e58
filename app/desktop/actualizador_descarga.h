#pragma once

#include "utils/reloj.h"

#include <QString>
#include <QUrl>

#include <qcorotask.h>

#include <chrono>
#include <optional>

// Fetching a published installer: streamed to disk with a client of its own, under three
// limits that run on the injected clock.
namespace actualizador {

using namespace std::chrono_literals;

struct Plazos
{
    std::chrono::milliseconds conectar = 20s; // until the request is on the wire
    std::chrono::milliseconds respuesta = 120s; // from the start until the headers arrive
    std::chrono::milliseconds cuerpo = 900s; // from the headers until the last byte
};

struct Descarga
{
    int status = 0; // 0 when no answer was obtained
    QString error; // network, timeout or file failure; empty when an answer arrived
    [[nodiscard]] bool completa() const { return error.isEmpty() && status == 200; }
};

// GET `url` into `ruta` (overwritten); the body is written only for a 200. Redirects are
// followed only while they stay on the service's origin (`servicioBase`: scheme, host and
// port). The client is torn down afterwards whatever happened.
[[nodiscard]] QCoro::Task<Descarga> descargar(QUrl url, QString ruta, Reloj &reloj, Plazos plazos = {});

// Lower-case hexadecimal SHA-256 of the file, read in pieces; none when it cannot be read.
[[nodiscard]] std::optional<QString> sha256(const QString &ruta, QString *error = nullptr);

// Exactly 64 hexadecimal digits, either case.
[[nodiscard]] bool esDigestoValido(const QString &digesto);

} // namespace actualizador
