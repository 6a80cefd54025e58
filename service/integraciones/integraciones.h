#pragma once

#include "almacen_integraciones.h"
#include "http/respuesta.h"

#include <QString>

#include <functional>
#include <optional>

class Almacen;
class Vinculacion;

// An HTML answer of the calendar authorisation pages: status, body, and where to go next.
struct Pagina
{
    int estado = 200;
    QByteArray html;
    QByteArray ubicacion; // a "Location" for 303, else empty
};

// The integrations' side of the service: linked calendar accounts and the browser flow
// that links them, the store's removed entries, the phone apps allowed to notify and
// the phone-app catalogue.
class Integraciones
{
public:
    using Reloj = std::function<qint64()>; // seconds since the epoch

    static constexpr qint64 kVidaEstado = 10 * 60;
    static constexpr int kMaxApps = 500;
    static constexpr int kMaxIdApp = 64;
    static constexpr qint64 kMaxCatalogo = 2 * 1024 * 1024;
    static constexpr int kMaxEmail = 254;

    // `carpetaDatos` holds the published catalogue; empty: there is none.
    Integraciones(Almacen &almacen, const Vinculacion &vinculacion, Reloj reloj, QString carpetaDatos);

    [[nodiscard]] Respuesta cuentas(const QString &device, const QString &prov, const Cabeceras &c) const;
    // Form-encoded "device" and "email".
    [[nodiscard]] Respuesta desvincular(const QByteArray &cuerpo, const Cabeceras &c);

    // GET "/gcal/start" ("google") and "/ms/start" ("ms") with "device" and "t".
    [[nodiscard]] Pagina empezar(const QString &prov, const QString &device, const QString &token);
    // The authorisation form for a live state.
    [[nodiscard]] Pagina formulario(const QString &state) const;
    // The form's answer: "state", "email", and "accion" ("permitir" or "cancelar").
    [[nodiscard]] Pagina autorizar(const QByteArray &cuerpo, const Cabeceras &c);

    [[nodiscard]] Respuesta instalados(const QString &device, const Cabeceras &c) const;
    [[nodiscard]] Respuesta ponerInstalado(const QJsonObject &cuerpo, const Cabeceras &c, bool instalar);
    [[nodiscard]] Respuesta apps(const QString &device, const Cabeceras &c) const;
    [[nodiscard]] Respuesta guardarApps(const QJsonObject &cuerpo, const Cabeceras &c);
    // The published catalogue as stored; none when nothing was published.
    [[nodiscard]] std::optional<QByteArray> catalogo() const;

    // Ana's accounts, city, apps and a catalogue, each only where nothing is stored.
    bool sembrarDemo();

    [[nodiscard]] AlmacenIntegraciones &almacen() { return m_datos; }

    // Form-encoded text as a browser sends it: "+" is a blank, "%XX" a byte.
    [[nodiscard]] static QString campo(const QByteArray &cuerpo, const QString &nombre);
    [[nodiscard]] static bool emailValido(const QString &email);
    [[nodiscard]] static bool esIntegracion(const QString &id);

private:
    [[nodiscard]] std::optional<Respuesta> admitir(const QString &device, const Cabeceras &c, QString &id) const;
    [[nodiscard]] qint64 ahora() const;

    Almacen &m_almacen;
    AlmacenIntegraciones m_datos;
    const Vinculacion &m_vinculacion;
    Reloj m_reloj;
    QString m_carpeta;
};
