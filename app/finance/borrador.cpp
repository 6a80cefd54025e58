/*
 * Turns the finance settings into a draft of text fields and back, and edits the draft's own
 * category lists. desde() fills the fields; aConfig() parses them again and filters the limits, so
 * the draft may hold leftovers while it is edited. An amount of 0 and an empty field mean the same
 * in both directions.
 */
#include "finance/borrador.h"

#include "finance/categorias.h"
#include "finance/dinero.h"

#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace {

QString campo(qint64 n) { return n == 0 ? QString() : dinero::miles(n); }

} // namespace

Borrador Borrador::desde(const FinConfig &config)
{
    Borrador b;
    b.tieneSueldo = config.sueldo > 0;
    b.sueldo = campo(config.sueldo);
    b.presupuesto = campo(config.presupuesto);
    b.topeDia = campo(config.topeDia);
    for (auto it = config.topesCat.begin(); it != config.topesCat.end(); ++it)
        b.topesCat.insert(it.key(), dinero::miles(it.value()));
    b.catsGasto = config.catsGasto;
    b.catsIngreso = config.catsIngreso;
    return b;
}

FinConfig Borrador::aConfig() const
{
    FinConfig c;
    c.configurado = true;
    // With the salary switched off 0 is saved, while the typed text stays in the draft in case it
    // is switched on again.
    c.sueldo = tieneSueldo ? dinero::leerMiles(sueldo) : 0;
    c.presupuesto = dinero::leerMiles(presupuesto);
    c.topeDia = dinero::leerMiles(topeDia);
    for (auto it = topesCat.begin(); it != topesCat.end(); ++it) {
        const qint64 tope = dinero::leerMiles(it.value());
        // quitar() leaves the limit of a removed category in topesCat; this test is what drops it.
        const bool conocida = categorias::gasto().contains(it.key()) || catsGasto.contains(it.key());
        if (tope >= 1 && conocida)
            c.topesCat.insert(it.key(), tope);
    }
    c.catsGasto = catsGasto;
    c.catsIngreso = catsIngreso;
    return c;
}

bool Borrador::agregar(const QString &tipo, const QString &tecleado)
{
    static const QRegularExpression kBlancos(u"\\s+"_s);
    // Normalised before the comparisons below, so "  Mi   Gato " becomes "mi gato" and is refused
    // when that already exists.
    const QString limpio = tecleado.trimmed().toLower().replace(kBlancos, u" "_s);
    const bool ingreso = tipo == u"ingreso"_s;
    QStringList &lista = ingreso ? catsIngreso : catsGasto;
    const QStringList &base = ingreso ? categorias::ingreso() : categorias::gasto();
    // Only the chosen side is searched, so one name may exist both as expense and as income.
    if (limpio.isEmpty() || lista.contains(limpio) || base.contains(limpio))
        return false;
    lista.append(limpio);
    return true;
}

void Borrador::quitar(const QString &tipo, const QString &categoria)
{
    (tipo == u"ingreso"_s ? catsIngreso : catsGasto).removeAll(categoria);
}

QStringList Borrador::categoriasConTope() const
{
    QStringList r = categorias::gasto();
    r.removeAll(u"otros"_s);
    return r + catsGasto + QStringList{u"otros"_s};
}
