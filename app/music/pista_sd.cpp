/*
 * Maps a song entry to and from a JSON object with short keys, which both functions must spell
 * alike.
 */
#include "music/pista_sd.h"

#include "utils/json_valor.h"

using namespace Qt::Literals::StringLiterals;

PistaSd PistaSd::fromJson(const QJsonObject &o)
{
    PistaSd p;
    p.id = json_valor::texto(o.value(u"id"_s));
    p.carpeta = o.value(u"c"_s).toString();
    p.nombre = o.value(u"n"_s).toString();
    // Missing or non-string gives "listo"; an empty string stays empty.
    p.estado = o.value(u"e"_s).toString(u"listo"_s);
    p.mensaje = o.value(u"m"_s).toString();
    return p;
}

QJsonObject PistaSd::toJson() const
{
    return {{u"id"_s, id}, {u"c"_s, carpeta}, {u"n"_s, nombre}, {u"e"_s, estado}, {u"m"_s, mensaje}};
}
