/*
 * Holds the built-in category keys and gives each key its icon, colour and label. The lists and
 * the table of looks are separate: a key without a row in the table gets the neutral look, as
 * "otros" and the user's own do. Lists and table are local statics, built on first use and handed
 * out by reference. Keys are compared exactly, in lower case and without accents.
 */
#include "finance/categorias.h"

#include <QHash>

using namespace Qt::Literals::StringLiterals;

namespace categorias {

namespace {

struct Aspecto
{
    QString icono;
    // Packed as 0xAARRGGBB: 0xFFFF8A4C is opaque, with red FF, green 8A and blue 4C.
    QRgb color;
};

const QHash<QString, Aspecto> &aspectos()
{
    // One row serves both sides: "regalos" is an expense and an income category and looks the same
    // in each.
    static const QHash<QString, Aspecto> tabla{
        {u"comida"_s, {u"restaurant"_s, 0xFFFF8A4C}},
        {u"mercado"_s, {u"shopping_cart"_s, 0xFF3DB87A}},
        {u"transporte"_s, {u"directions_car"_s, 0xFF4F9DF7}},
        {u"hogar"_s, {u"home"_s, 0xFF9B7FE8}},
        {u"servicios"_s, {u"bolt"_s, 0xFFF5A623}},
        {u"salud"_s, {u"favorite"_s, 0xFFEF5350}},
        {u"ocio"_s, {u"sports_esports"_s, 0xFFEC5FA4}},
        {u"ropa"_s, {u"checkroom"_s, 0xFF2EC4B6}},
        {u"educacion"_s, {u"school"_s, 0xFF6C7BF2}},
        {u"suscripciones"_s, {u"subscriptions"_s, 0xFFFF7A45}},
        {u"mascotas"_s, {u"pets"_s, 0xFFB57BF0}},
        {u"regalos"_s, {u"card_giftcard"_s, 0xFFFF6F91}},
        {u"deudas"_s, {u"credit_card"_s, 0xFFE5484D}},
        {u"trabajo"_s, {u"work"_s, 0xFF8D99AE}},
        {u"sueldo"_s, {u"payments"_s, 0xFF3DB87A}},
        {u"ventas"_s, {u"storefront"_s, 0xFF4FC3F7}},
        {u"freelance"_s, {u"laptop_mac"_s, 0xFFC6A15B}},
    };
    return tabla;
}

const Aspecto &aspecto(const QString &clave)
{
    // Static because a reference to it is returned.
    static const Aspecto otro{u"more_horiz"_s, 0xFF8A8A8A};
    const auto it = aspectos().constFind(clave);
    return it == aspectos().constEnd() ? otro : *it;
}

} // namespace

const QStringList &gasto()
{
    static const QStringList lista{u"comida"_s,   u"mercado"_s, u"transporte"_s, u"hogar"_s,     u"servicios"_s,
                                   u"salud"_s,    u"ocio"_s,    u"ropa"_s,       u"educacion"_s, u"suscripciones"_s,
                                   u"mascotas"_s, u"regalos"_s, u"deudas"_s,     u"trabajo"_s,   u"otros"_s};
    return lista;
}

const QStringList &ingreso()
{
    static const QStringList lista{u"sueldo"_s, u"ventas"_s, u"freelance"_s, u"regalos"_s, u"otros"_s};
    return lista;
}

QStringList ofrecidas(const QString &tipo, const QStringList &propias)
{
    // Whatever is not "ingreso" gets the expense list. The user's own come after "otros" here,
    // unlike in Borrador::categoriasConTope().
    return (tipo == u"ingreso"_s ? ingreso() : gasto()) + propias;
}

QString icono(const QString &clave) { return aspecto(clave).icono; }

QColor color(const QString &clave) { return QColor::fromRgba(aspecto(clave).color); }

QString etiqueta(const QString &clave)
{
    // The key has no accent, so the general rule below would give "Educacion".
    if (clave == u"educacion"_s)
        return u"Educación"_s;
    if (clave.isEmpty())
        return clave;
    return clave.left(1).toUpper() + clave.mid(1);
}

} // namespace categorias
