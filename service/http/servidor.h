#pragma once

#include "agenda/agenda.h"
#include "finanzas/finanzas.h"
#include "imagen/imagen_ia.h"
#include "integraciones/integraciones.h"
#include "lector_http.h"
#include "musica/tarjeta_musica.h"
#include "ordenes/admin.h"
#include "ordenes/ordenes.h"
#include "robots/enlace_pc.h"
#include "robots/simulacion.h"
#include "vinculo/dispositivo.h"
#include "vinculo/vinculacion.h"

#include <QDateTime>
#include <QHostAddress>
#include <QHttpServer>
#include <QPointer>
#include <QTcpSocket>

#include <chrono>

class Almacen;

// The HTTP face of the service: turns requests into calls on the link, device and
// admin logic and their answers into JSON responses, and upgrades "/pc/link" to the
// PC's WebSocket. No rule lives here.
class Servidor
{
public:
    struct Opciones
    {
        Vinculacion::Opciones vinculacion;
        QByteArray secretoAdmin; // empty: every admin request is refused
        std::chrono::milliseconds esperaOrden{30'000};
        int intervaloEstado = 5;
        QDateTime inicio; // start of the simulated robots' clock; invalid: now
        QString carpetaDatos; // where "descargas/" lives; empty: nothing is published
        LimitesHttp limites;
        ImagenIa::Opciones imagen;
        Finanzas::Opciones finanzas; // the finance endpoints' clock and zone
        TarjetaMusica::Opciones musica; // an empty folder: DATADIR/musica
    };

    explicit Servidor(Almacen &almacen);
    Servidor(Almacen &almacen, Vinculacion::Opciones opciones);
    Servidor(Almacen &almacen, Opciones opciones);

    // The port actually bound (useful with 0), or 0 when nothing could be bound.
    [[nodiscard]] quint16 escuchar(const QHostAddress &direccion, quint16 puerto);

    [[nodiscard]] Vinculacion &vinculacion() { return m_vinculacion; }
    [[nodiscard]] EnlacePc &enlace() { return m_enlace; }
    [[nodiscard]] Simulacion &simulacion() { return m_simulacion; }
    [[nodiscard]] Ordenes &ordenes() { return m_ordenes; }
    [[nodiscard]] const ImagenIa &imagen() const { return m_imagen; }
    [[nodiscard]] Finanzas &finanzas() { return m_finanzas; }
    [[nodiscard]] Integraciones &integraciones() { return m_integraciones; }
    [[nodiscard]] TarjetaMusica &tarjeta() { return m_tarjeta; }
    // Open connections, WebSocket links included.
    [[nodiscard]] int conexiones() const;
    // Bytes answered but not yet taken by the clients, over all connections.
    [[nodiscard]] qint64 porEnviar() const;

private:
    template<typename Manejador>
    void rutaPost(const char *ruta, Manejador manejador);
    template<typename Manejador>
    void rutaGet(const char *ruta, Manejador manejador);
    void rutasAdmin();
    void rutaEnlace();
    void rutaDescargas(const QString &carpetaDatos);
    void rutasImagen(); // servidor_imagen.cpp
    void rutasTarjeta(); // servidor_musica.cpp
    [[nodiscard]] std::optional<Respuesta> rechazoEnlace(const QHttpServerRequest &req) const;

    Vinculacion m_vinculacion;
    Dispositivo m_dispositivo;
    EnlacePc m_enlace;
    Ordenes m_ordenes;
    Simulacion m_simulacion;
    Admin m_admin;
    Agenda m_agenda;
    Integraciones m_integraciones;
    LimitesHttp m_limites;
    ImagenIa m_imagen;
    Finanzas m_finanzas;
    TarjetaMusica m_tarjeta;
    QPointer<QTcpSocket> m_leyendo; // see ServidorTcp
    QHttpServer m_http;
};
