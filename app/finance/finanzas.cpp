/*
 * Turns the finance service's JSON replies into plain records and writes the settings record back
 * as JSON. Each reader wraps one JSON object in a Lector, pulls members by key, and ends in si,
 * which gives the record only if no read failed. Nested readers return optionals, and Lector::sub
 * passes their failure up, so one bad member deep in a period discards the whole period. Saving
 * goes through objetoOrdenado, which keeps the member order that QJsonObject would lose.
 */
#include "finance/finanzas.h"

#include "utils/json_valor.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QVariant>

#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace finanzas {

std::optional<qint64> entero64(double d)
{
    // 2^63 is exact as a double; anything at or past it (or NaN) has no 64-bit value.
    constexpr double kLimite = 9223372036854775808.0;
    // The limits are uneven because -2^63 is itself a valid qint64 while 2^63 is not. The test has
    // to come before the cast: converting an out-of-range double to an integer is undefined
    // behaviour.
    if (std::isnan(d) || d >= kLimite || d < -kLimite)
        return std::nullopt;
    // The cast truncates toward zero, so 2.9 gives 2 and -2.9 gives -2.
    return static_cast<qint64>(d);
}

namespace {

// Reads members with the lenient rules; the first wrong type marks the record failed.
class Lector
{
public:
    explicit Lector(const QJsonObject &o) : _o(o) {}

    [[nodiscard]] bool ok() const { return _ok; }
    void fallar() { _ok = false; }

    qint64 numero(const QString &clave) { return numeroDe(_o.value(clave)); }

    qint64 numeroDe(const QJsonValue &v)
    {
        if (!presente(v, &QJsonValue::isDouble))
            return 0;
        // Integers Qt kept exact stay exact; only true fractions go through double.
        const QVariant exacto = v.toVariant();
        // A double holds whole numbers exactly only up to 2^53, so 9007199254740993 would come
        // back as 9007199254740992 if it took the path below.
        if (exacto.typeId() == QMetaType::LongLong)
            return exacto.toLongLong();
        const auto n = entero64(v.toDouble());
        // A number out of range still yields 0, but the failure mark keeps that 0 from reaching a
        // finished record.
        if (!n)
            fallar();
        return n.value_or(0);
    }

    QString texto(const QString &clave, const QString &defecto = {})
    {
        const QJsonValue v = _o.value(clave);
        return presente(v, &QJsonValue::isString) ? v.toString() : defecto;
    }

    bool booleano(const QString &clave)
    {
        const QJsonValue v = _o.value(clave);
        return presente(v, &QJsonValue::isBool) && v.toBool();
    }

    // Totals that are not an object read as zeros without failing; a wrong member inside them
    // fails this record too.
    FinTotales totales(const QString &clave) { return sub(leerTotales(_o.value(clave)), FinTotales{}); }

    // Reads an array of objects with the reader given. An element that fails is still appended as
    // T{}, but by then the record is marked failed, so si drops the list with it.
    template<typename T, typename Leer>
    QList<T> lista(const QString &clave, Leer leer)
    {
        const QJsonValue v = _o.value(clave);
        QList<T> r;
        if (!presente(v, &QJsonValue::isArray))
            return r;
        for (const QJsonValue e : v.toArray()) {
            if (e.isObject())
                r.append(sub(leer(e), T{}));
        }
        return r;
    }

    QStringList textos(const QString &clave)
    {
        const QJsonValue v = _o.value(clave);
        QStringList r;
        if (!presente(v, &QJsonValue::isArray))
            return r;
        for (const QJsonValue e : v.toArray()) {
            if (e.isString())
                r.append(e.toString());
        }
        return r;
    }

    QMap<QString, qint64> mapa(const QString &clave)
    {
        const QJsonValue v = _o.value(clave);
        QMap<QString, qint64> r;
        if (!presente(v, &QJsonValue::isObject))
            return r;
        const QJsonObject o = v.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            // Stricter than a plain member: null is not a number, so {"a":1,"b":null} fails the
            // record instead of reading b as 0. The partial map returned is discarded with it.
            if (!it.value().isDouble())
                return fallar(), r;
            r.insert(it.key(), numeroDe(it.value()));
        }
        return r;
    }

    // Unwraps a nested result and carries its failure into this reader, so the caller can go on
    // filling fields and check once at the end.
    template<typename T>
    T sub(const std::optional<T> &leido, const T &defecto)
    {
        if (!leido)
            fallar();
        return leido.value_or(defecto);
    }

private:
    // Whether `v` holds a value to read: a missing or null member reads as its default,
    // a member of another type reads as its default and fails the record.
    bool presente(const QJsonValue &v, bool (QJsonValue::*delTipo)() const)
    {
        if (v.isUndefined() || v.isNull())
            return false;
        if (!(v.*delTipo)())
            return fallar(), false;
        return true;
    }

    // Only a reference is kept, so the object must outlive the reader. That is why the readers
    // store toObject() in a named local first.
    const QJsonObject &_o;
    bool _ok = true;
};

// Must come after the last read, since a failure marked later would go unnoticed.
template<typename T>
std::optional<T> si(const Lector &l, T valor)
{
    return l.ok() ? std::optional<T>(std::move(valor)) : std::nullopt;
}

} // namespace

std::optional<FinTotales> leerTotales(const QJsonValue &v)
{
    if (!v.isObject())
        return FinTotales{};
    const QJsonObject o = v.toObject();
    Lector l(o);
    FinTotales t;
    t.gastos = l.numero(u"gastos"_s);
    t.ingresos = l.numero(u"ingresos"_s);
    t.n = l.numero(u"n"_s);
    return si(l, t);
}

std::optional<Movimiento> leerMovimiento(const QJsonValue &v)
{
    const QJsonObject o = v.toObject();
    Lector l(o);
    Movimiento m;
    // The id is read outside the Lector, so its JSON type cannot fail the movement.
    m.id = json_valor::texto(o.value(u"id"_s));
    // The field's own initial value doubles as the default, which keeps the defaults in one place:
    // the struct.
    m.tipo = l.texto(u"tipo"_s, m.tipo);
    m.monto = l.numero(u"monto"_s);
    m.categoria = l.texto(u"categoria"_s, m.categoria);
    m.descripcion = l.texto(u"descripcion"_s);
    m.ts = l.numero(u"ts"_s);
    m.fuente = l.texto(u"fuente"_s, m.fuente);
    return si(l, m);
}

std::optional<FinCatN> leerCatN(const QJsonValue &v)
{
    const QJsonObject o = v.toObject();
    Lector l(o);
    FinCatN c;
    c.categoria = l.texto(u"categoria"_s, c.categoria);
    c.monto = l.numero(u"monto"_s);
    c.n = l.numero(u"n"_s);
    return si(l, c);
}

std::optional<FinPunto> leerPunto(const QJsonValue &v)
{
    const QJsonObject o = v.toObject();
    Lector l(o);
    FinPunto p;
    p.etiqueta = l.texto(u"etiqueta"_s);
    p.gastos = l.numero(u"gastos"_s);
    p.ingresos = l.numero(u"ingresos"_s);
    p.futuro = l.booleano(u"futuro"_s);
    return si(l, p);
}

std::optional<FinPeriodo> leerPeriodo(const QJsonValue &v)
{
    // A period has to be an object. The movement, category and point readers instead take a
    // non-object as empty and return a record of defaults.
    if (!v.isObject())
        return std::nullopt;
    const QJsonObject o = v.toObject();
    Lector l(o);
    FinPeriodo p;
    p.p = l.texto(u"p"_s, p.p);
    p.off = l.numero(u"off"_s);
    p.etiqueta = l.texto(u"etiqueta"_s);
    p.enCurso = l.booleano(u"en_curso"_s);
    p.totales = l.totales(u"totales"_s);
    p.anterior = l.totales(u"anterior"_s);
    p.anteriorALaFecha = l.totales(u"anterior_a_la_fecha"_s);
    p.catsGasto = l.lista<FinCatN>(u"cats_gasto"_s, leerCatN);
    p.catsIngreso = l.lista<FinCatN>(u"cats_ingreso"_s, leerCatN);
    p.serie = l.lista<FinPunto>(u"serie"_s, leerPunto);
    p.promedioDia = l.numero(u"promedio_dia"_s);
    p.dias = l.numero(u"dias"_s);
    p.presupuesto = l.numero(u"presupuesto"_s);
    p.proyeccion = l.numero(u"proyeccion"_s);
    // Without an object here the field stays empty, which is distinct from a movement of defaults.
    // A movement that fails to read fails the period.
    if (const QJsonValue mayor = o.value(u"mayor"_s); mayor.isObject())
        p.mayor = l.sub(leerMovimiento(mayor), Movimiento{});
    p.movs = l.lista<Movimiento>(u"movs"_s, leerMovimiento);
    return si(l, p);
}

std::optional<QList<FinMesHist>> leerHistorico(const QJsonValue &respuesta)
{
    const QJsonObject o = respuesta.toObject();
    Lector l(o);
    const auto mes = [](const QJsonValue &v) -> std::optional<FinMesHist> {
        const QJsonObject m = v.toObject();
        Lector lm(m);
        FinMesHist h;
        h.off = lm.numero(u"off"_s);
        h.etiqueta = lm.texto(u"etiqueta"_s);
        // A month carries its totals beside "off" and "etiqueta", not in a nested object, so the
        // same value is read a second time as totals.
        h.totales = lm.sub(leerTotales(v), FinTotales{});
        return si(lm, h);
    };
    // The list is read while the arguments are evaluated, before si looks at l, so its failures
    // are seen.
    return si(l, l.lista<FinMesHist>(u"meses"_s, mes));
}

std::optional<FinResumen> leerResumen(const QJsonValue &v)
{
    const QJsonObject o = v.toObject();
    Lector l(o);
    FinResumen r;
    r.mes = l.totales(u"mes"_s);
    // Each category object is reduced to its name; one without a name counts as "otros".
    const auto nombre = [](const QJsonValue &c) -> std::optional<QString> {
        const QJsonObject co = c.toObject();
        Lector lc(co);
        return si(lc, lc.texto(u"categoria"_s, u"otros"_s));
    };
    r.catsMes = l.lista<QString>(u"cats_mes"_s, nombre);
    return si(l, r);
}

std::optional<FinConfig> leerConfig(const QJsonValue &v)
{
    const QJsonObject o = v.toObject();
    Lector l(o);
    FinConfig c;
    c.configurado = l.booleano(u"configurado"_s);
    c.sueldo = l.numero(u"sueldo"_s);
    c.presupuesto = l.numero(u"presupuesto"_s);
    c.topeDia = l.numero(u"tope_dia"_s);
    c.topesCat = l.mapa(u"topes_cat"_s);
    c.catsGasto = l.textos(u"cats_gasto"_s);
    c.catsIngreso = l.textos(u"cats_ingreso"_s);
    c.gastadoCat = l.mapa(u"gastado_cat"_s);
    c.gastadoMes = l.numero(u"gastado_mes"_s);
    c.gastadoHoy = l.numero(u"gastado_hoy"_s);
    return si(l, c);
}

QByteArray objetoOrdenado(const Miembros &miembros)
{
    QByteArray r = "{";
    for (const auto &[clave, valor] : miembros) {
        // Anything longer than the opening brace means a member is already written.
        if (r.size() > 1)
            r += ',';
        // A one-element array serialises any value; its brackets come off.
        const QByteArray par = QJsonDocument(QJsonArray{clave, valor}).toJson(QJsonDocument::Compact);
        // The key alone is serialised to find where the comma falls, so commas or escapes inside
        // the key do not matter. For key a and value 5, the pair is ["a",5] and ["a"] has 5
        // characters, so the comma is at 4: mid(1, 3) gives "a" and mid(5, 1) gives 5.
        const qsizetype coma = QJsonDocument(QJsonArray{clave}).toJson(QJsonDocument::Compact).size() - 1;
        r += par.mid(1, coma - 1) + ':' + par.mid(coma + 1, par.size() - coma - 2);
    }
    return r + '}';
}

} // namespace finanzas

// The spent amounts are read from the service but not sent back. Only the outer members keep a
// chosen order; the limits per category go out sorted by key.
QByteArray FinConfig::toJson() const
{
    QJsonObject topes;
    for (auto it = topesCat.begin(); it != topesCat.end(); ++it)
        topes.insert(it.key(), it.value());
    return finanzas::objetoOrdenado({
        {u"configurado"_s, configurado},
        {u"sueldo"_s, sueldo},
        {u"presupuesto"_s, presupuesto},
        {u"tope_dia"_s, topeDia},
        {u"topes_cat"_s, topes},
        {u"cats_gasto"_s, QJsonArray::fromStringList(catsGasto)},
        {u"cats_ingreso"_s, QJsonArray::fromStringList(catsIngreso)},
    });
}
