#pragma once

#include "almacen_finanzas.h"
#include "http/respuesta.h"

#include <QDateTime>
#include <QJsonArray>
#include <QTimeZone>

#include <functional>
#include <optional>

class Vinculacion;

// The finance endpoints of one robot's owner: movements, the periods, history and
// summary computed from them, and the settings. Every call carries the PC's tokens;
// "now" and the owner's zone are injected, so periods are testable on any date.
class Finanzas
{
public:
    struct Opciones
    {
        std::function<QDateTime()> ahora; // empty: the system clock
        QTimeZone zona = QTimeZone::systemTimeZone();
    };

    static constexpr qint64 kMontoMaximo = 9'999'999'999'999;
    static constexpr int kMaxCategoria = 40;
    static constexpr int kMaxDescripcion = 200;
    static constexpr int kMaxPropia = 20;
    static constexpr int kMaxPropias = 100; // own categories on each side
    static constexpr int kMaxOffset = 600;
    static constexpr int kMaxMeses = 36;
    static constexpr int kUltimosGet = 200;

    Finanzas(Almacen &almacen, const Vinculacion &vinculacion, Opciones opciones);

    // GET: the query's "device" plus the members each one reads ("p", "off", "meses").
    using Consulta = std::function<QString(const char *)>;
    [[nodiscard]] Respuesta lista(const Consulta &consulta, const Cabeceras &cabeceras) const;
    [[nodiscard]] Respuesta resumen(const Consulta &consulta, const Cabeceras &cabeceras) const;
    [[nodiscard]] Respuesta periodo(const Consulta &consulta, const Cabeceras &cabeceras) const;
    [[nodiscard]] Respuesta historico(const Consulta &consulta, const Cabeceras &cabeceras) const;
    [[nodiscard]] Respuesta leerConfig(const Consulta &consulta, const Cabeceras &cabeceras) const;

    // POST bodies as the app sends them (docs/protocol.md).
    [[nodiscard]] Respuesta agregar(const QJsonObject &cuerpo, const Cabeceras &cabeceras);
    [[nodiscard]] Respuesta editar(const QJsonObject &cuerpo, const Cabeceras &cabeceras);
    [[nodiscard]] Respuesta borrar(const QJsonObject &cuerpo, const Cabeceras &cabeceras);
    [[nodiscard]] Respuesta guardarConfig(const QJsonObject &cuerpo, const Cabeceras &cabeceras);
    [[nodiscard]] Respuesta presupuesto(const QJsonObject &cuerpo, const Cabeceras &cabeceras);

    // A movement told to robot `robot` by voice (the admin's "anotar"); "ts" optional.
    [[nodiscard]] Respuesta anotarPorVoz(const QString &robot, const QJsonObject &cuerpo);
    // The three latest expenses as "elegir_borrar" options.
    [[nodiscard]] QJsonArray opcionesParaBorrar(const QString &robot) const;
    // Three months of believable movements and configured settings, once per robot.
    bool sembrarDemo(const QString &robot);

    [[nodiscard]] QDateTime ahora() const;

private:
    [[nodiscard]] std::optional<Respuesta> admitir(const QString &device, const Cabeceras &cabeceras,
                                                   QString &id) const;
    // The body's movement, or the 400 naming its first bad member.
    [[nodiscard]] std::optional<Respuesta> validar(const QJsonObject &cuerpo, MovFin &m) const;
    [[nodiscard]] QList<MovFin> desde(const QString &robot, const QDate &dia) const;
    [[nodiscard]] qint64 presupuestoDe(const QString &robot) const;

    AlmacenFinanzas m_almacen;
    const Vinculacion &m_vinculacion;
    Opciones m_opciones;
};
