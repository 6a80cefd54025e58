/*
 * Answers requests that read or change a robot's settings: place, topics, kid mode, notice minutes
 * and group. The single-robot methods first call admitir(), return its error unchanged, and then
 * work with the id it filled in rather than the device text. grupo() takes a list, so it does its
 * own lookups and token checks. A write that the store reports as failed is answered with 500
 * "interno".
 */
#include "dispositivo.h"

#include "almacen/almacen.h"
#include "integraciones/ciudades.h"
#include "vinculacion.h"

#include <QJsonArray>

#include <cmath>

namespace {

QString clave(const char *k) { return QString::fromLatin1(k); }

const Respuesta kHecho{200, QJsonObject{{clave("ok"), true}}};

// Optional text field: absent is fine, anything but a short string is not.
bool textoValido(const QJsonValue &v)
{
    // An explicit null is neither undefined nor a string, so it is refused where a missing field
    // is accepted.
    return v.isUndefined() || (v.isString() && v.toString().size() <= Dispositivo::kMaxTexto);
}

} // namespace

Dispositivo::Dispositivo(Almacen &almacen, const Vinculacion &vinculacion)
    : m_almacen(almacen)
    , m_vinculacion(vinculacion)
    , m_acceso(almacen, vinculacion)
{}

std::optional<Respuesta> Dispositivo::admitir(const QString &device, const Cabeceras &cabeceras, QString &id) const
{
    return m_acceso.admitir(device, cabeceras, id);
}

Respuesta Dispositivo::leerConfig(const QString &device, const Cabeceras &cabeceras) const
{
    QString id;
    if (auto r = admitir(device, cabeceras, id))
        return *r;
    const Almacen::Config c = m_almacen.config(id);
    return {200, QJsonObject{{clave("ok"), true}, {clave("city"), c.city}, {clave("country"), c.country}}};
}

Respuesta Dispositivo::guardarConfig(const QJsonObject &cuerpo, const Cabeceras &cabeceras)
{
    QString id;
    if (auto r = admitir(cuerpo.value(clave("device")).toString(), cabeceras, id))
        return *r;
    const QJsonValue country = cuerpo.value(clave("country"));
    const QJsonValue city = cuerpo.value(clave("city"));
    // Unlike the city, the country is required. A number or null reads as empty text here and
    // fails as a blank one does. The length is measured before trimming, so outer spaces count
    // towards kMaxTexto.
    if (country.isUndefined() || country.toString().trimmed().isEmpty() || !textoValido(country))
        return fallo(400, "country");
    if (!city.isUndefined() && !city.isString())
        return fallo(400, "city");
    // A city the weather cannot be found for is refused, in its own answer, but the
    // country that came with it is still kept.
    const auto ciudad = city.isUndefined() ? std::nullopt : ciudades::buscar(city.toString());
    // `ciudad` is none both when no city was sent and when it was not found; testing `city` as
    // well tells the two apart.
    if (!city.isUndefined() && !ciudad) {
        if (!m_almacen.guardarConfig(id, country.toString().trimmed(), std::nullopt))
            return fallo(500, "interno");
        return fallo(400, "ciudad");
    }
    if (!m_almacen.guardarConfig(id, country.toString().trimmed(), ciudad))
        return fallo(500, "interno");
    // A copy, since kHecho is shared by all requests. The city sent back is the one buscar()
    // returned and the store was given, not the text from the request.
    Respuesta r = kHecho;
    if (ciudad)
        r.cuerpo.insert(clave("city"), *ciudad);
    return r;
}

Respuesta Dispositivo::temas(const QString &device, const Cabeceras &cabeceras) const
{
    QString id;
    if (auto r = admitir(device, cabeceras, id))
        return *r;
    return {200, QJsonObject{{clave("temas"), QJsonArray::fromStringList(m_almacen.temas(id))}}};
}

Respuesta Dispositivo::modoNino(const QString &device, const Cabeceras &cabeceras) const
{
    QString id;
    if (auto r = admitir(device, cabeceras, id))
        return *r;
    const Almacen::ModoNino m = m_almacen.modoNino(id);
    return {200, QJsonObject{{clave("activo"), m.activo}, {clave("nombre"), m.nombre}, {clave("edad"), m.edad}}};
}

Respuesta Dispositivo::leerAviso(const QString &device, const Cabeceras &cabeceras) const
{
    QString id;
    if (auto r = admitir(device, cabeceras, id))
        return *r;
    return {200, QJsonObject{{clave("aviso_min"), m_almacen.avisoMin(id)}}};
}

Respuesta Dispositivo::guardarAviso(const QJsonObject &cuerpo, const Cabeceras &cabeceras)
{
    QString id;
    if (auto r = admitir(cuerpo.value(clave("device")).toString(), cabeceras, id))
        return *r;
    // JSON has only doubles: 10.5, "10", true and 1e9 must not pass as minutes.
    const QJsonValue v = cuerpo.value(clave("aviso_min"));
    const double minutos = v.toDouble(-1);
    // 10.0 equals its floor and passes as 10. The range test must come before the cast below,
    // because converting a double that does not fit in an int is undefined.
    if (!v.isDouble() || std::floor(minutos) != minutos || minutos < 0 || minutos > kMaxAvisoMin)
        return fallo(400, "aviso_min");
    if (!m_almacen.guardarAvisoMin(id, static_cast<int>(minutos)))
        return fallo(500, "interno");
    return kHecho;
}

Respuesta Dispositivo::grupo(const QJsonObject &cuerpo, const Cabeceras &cabeceras)
{
    const QJsonValue devices = cuerpo.value(clave("devices"));
    const QJsonArray lista = devices.toArray();
    // A value that is not an array has already become an empty list. The size limit comes before
    // the loop, so it bounds how many lookups and token checks one request can cause.
    if (!devices.isArray() || lista.isEmpty() || lista.size() > kMaxGrupo)
        return fallo(400, "devices");
    QStringList conocidos;
    QStringList propios;
    for (const QJsonValue v : lista) {
        const auto id = m_vinculacion.buscarRobot(v.toString());
        // Duplicates are compared by the id found, not by the text sent, so two spellings of one
        // robot count once.
        if (!id || conocidos.contains(*id))
            continue;
        conocidos << *id;
        if (m_vinculacion.autorizado(cabeceras, *id))
            propios << *id;
    }
    // Partial success is accepted. Of three devices, one unknown, one known without a valid token
    // and one authorised, only the last is passed to guardarGrupo() and the answer is 200. The 404
    // needs every device to be unknown, and the 401 needs at least one known but none authorised.
    if (conocidos.isEmpty())
        return fallo(404, "no_existe");
    if (propios.isEmpty())
        return fallo(401, "token");
    if (!m_almacen.guardarGrupo(propios))
        return fallo(500, "interno");
    return kHecho;
}
