/*
 * Finds a city from what a person typed by comparing folded keys. clave() folds both the known
 * names and the typed text, so the two sides meet only while they share that function. The list
 * and its index are built on first use and then stay unchanged.
 */
#include "ciudades.h"

#include <QHash>
#include <QStringList>

namespace ciudades {

namespace {

// A new city needs only a line here, spelled as it should be answered. Its key must differ from
// those of the others, because the index keeps one name per key.
const QStringList &conocidas()
{
    static const QStringList kCiudades{
        // Colombia
        QStringLiteral("Bogotá"), QStringLiteral("Medellín"), QStringLiteral("Cali"), QStringLiteral("Barranquilla"),
        QStringLiteral("Cartagena"), QStringLiteral("Pereira"), QStringLiteral("Manizales"), QStringLiteral("Armenia"),
        QStringLiteral("Bucaramanga"), QStringLiteral("Cúcuta"), QStringLiteral("Santa Marta"),
        QStringLiteral("Ibagué"), QStringLiteral("Villavicencio"), QStringLiteral("Pasto"), QStringLiteral("Neiva"),
        QStringLiteral("Popayán"),
        // México
        QStringLiteral("Ciudad de México"), QStringLiteral("Guadalajara"), QStringLiteral("Monterrey"),
        QStringLiteral("Puebla"), QStringLiteral("Cancún"), QStringLiteral("Mérida"), QStringLiteral("Querétaro"),
        // Argentina
        QStringLiteral("Buenos Aires"), QStringLiteral("Córdoba"), QStringLiteral("Rosario"), QStringLiteral("Mendoza"),
        // Perú
        QStringLiteral("Lima"), QStringLiteral("Arequipa"), QStringLiteral("Cusco"), QStringLiteral("Trujillo"),
        // Chile
        QStringLiteral("Santiago"), QStringLiteral("Valparaíso"), QStringLiteral("Concepción"),
        QStringLiteral("Viña del Mar"),
        // Elsewhere
        QStringLiteral("Quito"), QStringLiteral("Guayaquil"), QStringLiteral("Caracas"), QStringLiteral("Montevideo"),
        QStringLiteral("Asunción"), QStringLiteral("La Paz"), QStringLiteral("San José"), QStringLiteral("Panamá"),
        QStringLiteral("Madrid"), QStringLiteral("Barcelona"), QStringLiteral("Sevilla"), QStringLiteral("Valencia"),
        QStringLiteral("Miami"), QStringLiteral("Nueva York")};
    return kCiudades;
}

// Maps the folded key to the proper spelling, for instance "bogota" to "Bogotá".
const QHash<QString, QString> &porClave()
{
    static const QHash<QString, QString> kIndice = [] {
        QHash<QString, QString> h;
        for (const QString &c : conocidas())
            h.insert(clave(c), c);
        return h;
    }();
    return kIndice;
}

} // namespace

// Decomposition splits "á" into "a" and a combining accent, and the loop drops the accent. " VIÑA
// del Mar" becomes "vina del mar": the tilde of "ñ" is a mark too, and simplified() trims the ends
// and joins inner blanks.
QString clave(const QString &texto)
{
    const QString descompuesto = texto.normalized(QString::NormalizationForm_D);
    QString r;
    r.reserve(descompuesto.size());
    for (const QChar c : descompuesto) {
        if (c.category() != QChar::Mark_NonSpacing)
            r += c;
    }
    return r.toCaseFolded().simplified();
}

std::optional<QString> buscar(const QString &tecleada)
{
    // Longer than any city: not worth normalising.
    if (tecleada.size() > 100)
        return std::nullopt;
    // The whole key must match; there is no prefix or approximate search. Empty or blank input
    // gives an empty key, which no city has.
    const auto it = porClave().constFind(clave(tecleada));
    if (it == porClave().cend())
        return std::nullopt;
    return *it;
}

} // namespace ciudades
