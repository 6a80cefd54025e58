/*
 * Checks, saves and reads back the finance settings of one robot. Each endpoint starts with
 * `admitir`, which either fills in the robot's id or gives the reply to return at once, before the
 * store is touched. `guardarConfig` hands the store a complete set rebuilt from the body, while
 * `presupuesto` loads the current set, changes one member and writes it back. `leerConfig` fills
 * the gaps with defaults and adds the spending figures, which are computed on each read and are
 * not part of what gets saved.
 */
#include "finanzas.h"

#include <QSet>

#include <variant>

namespace {

QString t(const char *s) { return QString::fromUtf8(s); }

// Besides blocking own categories of the same name, this list supplies keys that "topes_cat"
// accepts.
const QStringList &gastoBase()
{
    static const QStringList l{t("comida"),   t("mercado"), t("transporte"), t("hogar"),     t("servicios"),
                               t("salud"),    t("ocio"),    t("ropa"),       t("educacion"), t("suscripciones"),
                               t("mascotas"), t("regalos"), t("deudas"),     t("trabajo"),   t("otros")};
    return l;
}

// "regalos" and "otros" exist on both sides: names are unique per side only, so an own income
// category may share its name with a built-in expense.
const QStringList &ingresoBase()
{
    static const QStringList l{t("sueldo"), t("ventas"), t("freelance"), t("regalos"), t("otros")};
    return l;
}

// Absent or null reads as 0 whatever `minimo` is, so a caller that requires a value has to test
// for that itself. A wrong type, a fraction or an amount out of range gives nullopt.
std::optional<qint64> monto(const QJsonValue &v, qint64 minimo)
{
    if (v.isUndefined() || v.isNull())
        return 0;
    if (!v.isDouble())
        return std::nullopt;
    const QVariant exacto = v.toVariant();
    const double d = v.toDouble();
    // A value held as an integer is taken exactly. A double must lie within ±1e15 before it is
    // cast, since casting one beyond 64 bits is undefined; 2500.0 passes and 2500.5 does not.
    const bool entero = exacto.typeId() == QMetaType::LongLong || (d >= -1e15 && d <= 1e15 && d == qint64(d));
    const qint64 n = exacto.typeId() == QMetaType::LongLong ? exacto.toLongLong() : qint64(entero ? d : 0);
    if (!entero || n < minimo || n > Finanzas::kMontoMaximo)
        return std::nullopt;
    return n;
}

// Own categories: short texts without control characters, none built in or repeated, and
// no more than a person keeps on one side (the screens list every one of them).
std::optional<QStringList> propias(const QJsonValue &v, const QStringList &base)
{
    if (v.isUndefined() || v.isNull())
        return QStringList{};
    if (!v.isArray())
        return std::nullopt;
    const QJsonArray lista = v.toArray();
    if (lista.size() > Finanzas::kMaxPropias)
        return std::nullopt;
    // Starting from the built-in names lets one lookup refuse both those and repeats. The
    // comparison is exact, case included.
    QSet<QString> vistas(base.begin(), base.end());
    QStringList r;
    for (const QJsonValue e : lista) {
        const QString s = e.toString();
        const bool control =
            std::any_of(s.begin(), s.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
        // One bad entry refuses the whole list. The length is in UTF-16 units, so most emoji count
        // as two or more.
        if (!e.isString() || s.trimmed().isEmpty() || s.size() > Finanzas::kMaxPropia || control || vistas.contains(s))
            return std::nullopt;
        vistas.insert(s);
        r.append(s);
    }
    return r;
}

// The settings as stored, or the 400 naming the first bad member.
std::variant<QJsonObject, Respuesta> validarConfig(const QJsonObject &c)
{
    const QJsonValue configurado = c.value(t("configurado"));
    if (!configurado.isUndefined() && !configurado.isNull() && !configurado.isBool())
        return fallo(400, "configurado");
    // Built from scratch, so other members of the body, such as "device", are not saved. A setting
    // left out is saved as its default: a body without "sueldo" stores 0.
    QJsonObject r{{t("configurado"), configurado.toBool()}};
    for (const char *clave : {"sueldo", "presupuesto", "tope_dia"}) {
        const auto n = monto(c.value(t(clave)), 0);
        if (!n)
            return fallo(400, clave);
        r.insert(t(clave), *n);
    }
    const auto gasto = propias(c.value(t("cats_gasto")), gastoBase());
    if (!gasto)
        return fallo(400, "cats_gasto");
    const auto ingreso = propias(c.value(t("cats_ingreso")), ingresoBase());
    if (!ingreso)
        return fallo(400, "cats_ingreso");
    const QJsonValue topes = c.value(t("topes_cat"));
    if (!topes.isUndefined() && !topes.isNull() && !topes.isObject())
        return fallo(400, "topes_cat");
    QJsonObject topesValidos;
    const QJsonObject o = topes.toObject();
    // Limits may name the owner's new categories, which is why "cats_gasto" has to be validated
    // before them.
    QSet<QString> conocidas(gastoBase().begin(), gastoBase().end());
    conocidas.unite(QSet<QString>(gasto->begin(), gasto->end()));
    for (auto it = o.begin(); it != o.end(); ++it) {
        const auto n = monto(it.value(), 1);
        const bool conocida = conocidas.contains(it.key());
        // Null needs its own test because `monto` turns it into 0, which would slip past the
        // minimum of 1.
        if (!n || !conocida || it.value().isNull())
            return fallo(400, "topes_cat");
        topesValidos.insert(it.key(), *n);
    }
    r.insert(t("topes_cat"), topesValidos);
    r.insert(t("cats_gasto"), QJsonArray::fromStringList(*gasto));
    r.insert(t("cats_ingreso"), QJsonArray::fromStringList(*ingreso));
    return r;
}

// Tests for presence, not value, so a stored 0 or false is kept.
QJsonObject conDefectos(QJsonObject c)
{
    const QJsonObject defectos{{t("configurado"), false},
                               {t("sueldo"), 0},
                               {t("presupuesto"), 0},
                               {t("tope_dia"), 0},
                               {t("topes_cat"), QJsonObject{}},
                               {t("cats_gasto"), QJsonArray{}},
                               {t("cats_ingreso"), QJsonArray{}}};
    for (auto it = defectos.begin(); it != defectos.end(); ++it) {
        if (!c.contains(it.key()))
            c.insert(it.key(), it.value());
    }
    return c;
}

} // namespace

Respuesta Finanzas::leerConfig(const Consulta &consulta, const Cabeceras &cabeceras) const
{
    QString id;
    if (auto r = admitir(consulta("device"), cabeceras, id))
        return *r;
    // One reading of the clock serves both the load and the sums, so they agree on the month even
    // if midnight passes in between.
    const QDateTime ya = ahora();
    QJsonObject c = conDefectos(m_almacen.config(id));
    const auto g = fin_calculo::gastado(desde(id, QDate(ya.date().year(), ya.date().month(), 1)), ya);
    c.insert(t("gastado_cat"), g.porCategoria);
    c.insert(t("gastado_mes"), g.mes);
    c.insert(t("gastado_hoy"), g.hoy);
    return {200, c};
}

Respuesta Finanzas::guardarConfig(const QJsonObject &cuerpo, const Cabeceras &cabeceras)
{
    QString id;
    if (auto r = admitir(cuerpo.value(t("device")).toString(), cabeceras, id))
        return *r;
    const auto validada = validarConfig(cuerpo);
    if (const auto *rechazo = std::get_if<Respuesta>(&validada))
        return *rechazo;
    if (!m_almacen.guardarConfig(id, std::get<QJsonObject>(validada)))
        return fallo(500, "interno");
    return {200, QJsonObject{{t("ok"), true}}};
}

Respuesta Finanzas::presupuesto(const QJsonObject &cuerpo, const Cabeceras &cabeceras)
{
    QString id;
    if (auto r = admitir(cuerpo.value(t("device")).toString(), cabeceras, id))
        return *r;
    const QJsonValue v = cuerpo.value(t("monto"));
    // Without this test a body lacking "monto" would read as 0 and wipe the budget; an explicit 0
    // is accepted.
    const auto n = v.isUndefined() || v.isNull() ? std::nullopt : monto(v, 0);
    if (!n)
        return fallo(400, "monto");
    // The defaults are saved too, so setting a budget on a robot without settings stores a
    // complete set with "configurado" false.
    QJsonObject c = conDefectos(m_almacen.config(id));
    c.insert(t("presupuesto"), *n);
    if (!m_almacen.guardarConfig(id, c))
        return fallo(500, "interno");
    return {200, QJsonObject{{t("ok"), true}}};
}
