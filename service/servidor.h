#pragma once

#include "dispositivo.h"
#include "vinculacion.h"

#include <QHostAddress>
#include <QHttpServer>

class Almacen;

// The HTTP face of the service: turns requests into calls on the link and device
// logic and their answers into JSON responses. No rule lives here.
class Servidor
{
public:
    explicit Servidor(Almacen &almacen);
    Servidor(Almacen &almacen, Vinculacion::Opciones opciones);

    // The port actually bound (useful with 0), or 0 when nothing could be bound.
    [[nodiscard]] quint16 escuchar(const QHostAddress &direccion, quint16 puerto);

    [[nodiscard]] Vinculacion &vinculacion() { return m_vinculacion; }

private:
    template<typename Manejador>
    void rutaPost(const char *ruta, Manejador manejador);

    Vinculacion m_vinculacion;
    Dispositivo m_dispositivo;
    QHttpServer m_http;
};
