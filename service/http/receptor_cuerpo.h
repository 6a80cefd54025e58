#pragma once

#include "respuesta.h"

#include <QByteArray>
#include <QUrlQuery>

#include <functional>
#include <memory>
#include <optional>

// A request whose body the connection's reader streams to a receiver instead of
// handing it to QtHttpServer, which would keep all of it in memory.
struct PedidoCrudo
{
    QByteArray metodo;
    QByteArray ruta;
    QUrlQuery consulta;
    Cabeceras cabeceras;
    std::optional<qint64> largo; // Content-Length; none when absent or unusable
    bool trozos = false; // Transfer-Encoding: the size is not declared
};

// What the reader writes back for such a request.
struct RespuestaCruda
{
    int estado = 200;
    QByteArray cuerpo;
    QByteArray tipo = QByteArrayLiteral("text/plain; charset=utf-8");
};

// Receives one streamed body. The reader asks first (headers only), then hands over
// the bytes as they come, then asks for the answer. Destroyed without terminar() when
// the client hangs up: nothing it started may be left behind.
class ReceptorCuerpo
{
public:
    virtual ~ReceptorCuerpo() = default;
    // An answer refuses the request before any of its body is read.
    [[nodiscard]] virtual std::optional<RespuestaCruda> empezar(const PedidoCrudo &pedido) = 0;
    // False when the bytes could not be kept; the reader then answers fallido().
    [[nodiscard]] virtual bool escribir(const char *datos, qint64 largo) = 0;
    [[nodiscard]] virtual RespuestaCruda terminar() = 0;
    [[nodiscard]] virtual RespuestaCruda fallido() = 0;
};

using FabricaReceptor = std::function<std::unique_ptr<ReceptorCuerpo>()>;
