#pragma once

#include "acceso_robot.h"
#include "http/respuesta.h"

#include <QString>

#include <optional>

// Endpoints about one robot that only a linked PC may use; each call carries the
// PC's bearer tokens. Reads answer stored values or their defaults.
class Dispositivo
{
public:
    // Long enough for any real place name, short enough that nobody stores a novel.
    static constexpr int kMaxTexto = 100;
    static constexpr int kMaxGrupo = 16;
    static constexpr int kMaxAvisoMin = 24 * 60;
    static constexpr int kMaxIds = 100;

    Dispositivo(Almacen &almacen, const Vinculacion &vinculacion);

    [[nodiscard]] Respuesta leerConfig(const QString &device, const Cabeceras &cabeceras) const;
    [[nodiscard]] Respuesta guardarConfig(const QJsonObject &cuerpo, const Cabeceras &cabeceras);
    [[nodiscard]] Respuesta temas(const QString &device, const Cabeceras &cabeceras) const;
    [[nodiscard]] Respuesta modoNino(const QString &device, const Cabeceras &cabeceras) const;
    [[nodiscard]] Respuesta leerAviso(const QString &device, const Cabeceras &cabeceras) const;
    [[nodiscard]] Respuesta guardarAviso(const QJsonObject &cuerpo, const Cabeceras &cabeceras);
    // The group keeps only the listed robots these tokens open: a PC cannot pull a
    // robot it was never linked to into its group.
    [[nodiscard]] Respuesta grupo(const QJsonObject &cuerpo, const Cabeceras &cabeceras);
    // {"device", "ids"}: deletes the items the user picked in the PC's delete panel
    // (dispositivo_borrar.cpp). {"ok": false, "error"} when none of them was there.
    [[nodiscard]] Respuesta borrarElegido(const QJsonObject &cuerpo, const Cabeceras &cabeceras);

    // A usable device field, a stored robot and a live token for it, in that order; the
    // other areas' endpoints start with it too.
    [[nodiscard]] std::optional<Respuesta> admitir(const QString &device, const Cabeceras &cabeceras,
                                                   QString &id) const;

private:
    Almacen &m_almacen;
    const Vinculacion &m_vinculacion;
    AccesoRobot m_acceso;
};
