/*
 * Turns the mail service's JSON into notices and arrivals, and those into the Spanish texts of the
 * mail screen. Parsing runs from the answer down to each arrival, and one wrongly typed member
 * makes the whole answer unreadable instead of yielding a partial list. The text functions keep no
 * state and get today's date from the caller, so their results can be tested for a fixed day.
 */
#include "mail/correo_aviso.h"

#include "utils/json_valor.h"

#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace {

// Reads one member of a record and remembers when its type was wrong. Missing and null
// take the default: a service that leaves a member out has said nothing wrong.
class Lector
{
public:
    // Keeps a reference, so the object must outlive the reader.
    explicit Lector(const QJsonObject &o) : _o(o) {}

    QString texto(const QString &clave, const QString &defecto = {})
    {
        const QJsonValue v = _o.value(clave);
        if (ausente(v))
            return defecto;
        // The flag is never reset, so a caller can read all members first and ask `malo` once at
        // the end. The value returned for a wrong type is a mere filler.
        _malo = _malo || !v.isString();
        return v.toString();
    }
    int entero(const QString &clave)
    {
        const QJsonValue v = _o.value(clave);
        if (ausente(v))
            return 0;
        const auto n = json_valor::entero(v);
        _malo = _malo || !n;
        return n.value_or(0);
    }
    bool booleano(const QString &clave, bool defecto)
    {
        const QJsonValue v = _o.value(clave);
        if (ausente(v))
            return defecto;
        _malo = _malo || !v.isBool();
        return v.toBool();
    }
    // ISO 8601 text in local time; anything unreadable is absent.
    std::optional<QDateTime> fecha(const QString &clave) const
    {
        // A missing or malformed date does not set `_malo`: the record survives without it. Text
        // with no UTC offset is taken as local time already.
        const QDateTime t = QDateTime::fromString(_o.value(clave).toString(), Qt::ISODateWithMs);
        return t.isValid() ? std::optional(t.toLocalTime()) : std::nullopt;
    }
    [[nodiscard]] bool malo() const { return _malo; }

private:
    static bool ausente(const QJsonValue &v) { return v.isUndefined() || v.isNull(); }
    const QJsonObject &_o;
    bool _malo = false;
};

QString reloj12(const QTime &t)
{
    // Hours 0 and 12 both show as 12: 0:07 gives "12:07 a. m.", 21:05 gives "9:05 p. m.".
    const int h = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QString::number(h) + u':' + QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0'))
        + (t.hour() < 12 ? u" a. m."_s : u" p. m."_s);
}

QString mayusculaInicial(const QString &valor)
{
    // Splitting keeps empty pieces, so double spaces survive the join; the check below keeps
    // `at(0)` off them. Other letters stay as they are: "juan PEREZ" becomes "Juan PEREZ".
    QStringList palabras = valor.split(u' ');
    for (QString &p : palabras) {
        if (!p.isEmpty())
            p[0] = p.at(0).toUpper();
    }
    return palabras.join(u' ');
}

// The words bring their own leading space. 0 takes the plural form.
QString plural(int n, const QString &uno, const QString &varios)
{
    return QString::number(n) + (n == 1 ? uno : varios);
}

} // namespace

std::optional<CorreoLlegado> CorreoLlegado::fromJson(const QJsonObject &o)
{
    Lector l(o);
    CorreoLlegado c;
    c.id = l.entero(u"id"_s);
    // Defaults to seen, so an arrival without the member is not shown as new.
    c.visto = l.booleano(u"visto"_s, true);
    c.de = l.texto(u"de"_s);
    c.asunto = l.texto(u"asunto"_s);
    c.url = l.texto(u"url"_s);
    c.llego = l.fecha(u"llego"_s);
    return l.malo() ? std::nullopt : std::optional(c);
}

std::optional<CorreoAviso> CorreoAviso::fromJson(const QJsonObject &o)
{
    Lector l(o);
    CorreoAviso a;
    a.id = l.entero(u"id"_s);
    a.tipo = l.texto(u"tipo"_s);
    a.valor = l.texto(u"valor"_s);
    a.modo = l.texto(u"modo"_s, u"uno"_s);
    a.vence = l.fecha(u"vence"_s);
    a.creado = l.fecha(u"creado"_s);
    // Read without the reader: only a JSON true counts, and a missing member, 1 or "true" means
    // inactive without rejecting the notice.
    a.activo = o.value(u"activo"_s) == QJsonValue(true);
    // A missing or non-array member gives an empty list, which is a notice with no arrivals yet.
    // An unreadable arrival rejects the notice, and `leerAvisos` then rejects the answer.
    const auto llegados = correo_avisos::leerLlegados(o.value(u"llegados"_s).toArray());
    if (l.malo() || !llegados)
        return std::nullopt;
    a.llegados = *llegados;
    return a;
}

namespace correo_avisos {

std::optional<QList<CorreoLlegado>> leerLlegados(const QJsonArray &lista)
{
    QList<CorreoLlegado> r;
    for (const QJsonValue &v : lista) {
        if (!v.isObject())
            continue;
        const auto c = CorreoLlegado::fromJson(v.toObject());
        if (!c)
            return std::nullopt;
        r.append(*c);
    }
    return r;
}

std::optional<QList<CorreoAviso>> leerAvisos(const QJsonObject &respuesta)
{
    QList<CorreoAviso> r;
    const QJsonArray lista = respuesta.value(u"avisos"_s).toArray();
    for (const QJsonValue &v : lista) {
        if (!v.isObject())
            continue;
        const auto a = CorreoAviso::fromJson(v.toObject());
        if (!a)
            return std::nullopt;
        r.append(*a);
    }
    return r;
}

QString asuntoAviso(const CorreoAviso &aviso)
{
    // An address is shown untouched, a name gets capitals: "juan perez" becomes "De Juan Perez".
    if (aviso.tipo == QLatin1String("remitente"))
        return u"De "_s + (aviso.valor.contains(u'@') ? aviso.valor : mayusculaInicial(aviso.valor));
    if (aviso.tipo == QLatin1String("asunto"))
        return u"Asunto «"_s + aviso.valor + u"»"_s;
    return u"Cualquier correo nuevo"_s;
}

QString horaCorta(const QDateTime &t, const QDate &hoy)
{
    static const std::array<QString, 12> meses{u"ene"_s, u"feb"_s, u"mar"_s, u"abr"_s, u"may"_s, u"jun"_s,
                                               u"jul"_s, u"ago"_s, u"sep"_s, u"oct"_s, u"nov"_s, u"dic"_s};
    // Converted first, because the day compared with `hoy` must be the local one; near midnight
    // the UTC date can differ.
    const QDateTime local = t.toLocalTime();
    const QString reloj = reloj12(local.time());
    // Positive means later than `hoy`: with `hoy` on 3 March, 4 March gives 1 and 2 March gives
    // -1. Other days show day and month without the year, March being index 2 of `meses`.
    switch (hoy.daysTo(local.date())) {
    case 0: return u"hoy "_s + reloj;
    case 1: return u"mañana "_s + reloj;
    case -1: return u"ayer "_s + reloj;
    default: return QString::number(local.date().day()) + u' ' + meses.at(local.date().month() - 1) + u' ' + reloj;
    }
}

QString subtituloEsperando(int activos)
{
    return activos == 0 ? u"Ningún aviso puesto"_s : plural(activos, u" aviso activo"_s, u" avisos activos"_s);
}

QString subtituloLlegaron(int nuevos, int total)
{
    if (nuevos > 0)
        return plural(nuevos, u" nuevo"_s, u" nuevos"_s) + u" de "_s + QString::number(total);
    if (total > 0)
        return plural(total, u" correo"_s, u" correos"_s) + u", todos leídos"_s;
    return u"Todavía no llega ninguno"_s;
}

QString detallesAviso(const CorreoAviso &aviso, const QDate &hoy)
{
    QStringList partes{aviso.conCadaUno() ? u"Avisa con cada uno"_s : u"Avisa con el primero"_s};
    // The limit matters only while the notice is active. An active one with no expiry, every match
    // and two arrivals reads "Avisa con cada uno · sin límite · 2 llegaron"; an inactive one for
    // the first match with none reads "Avisa con el primero · no llegó".
    if (aviso.activo)
        partes << (aviso.vence ? u"hasta "_s + horaCorta(*aviso.vence, hoy) : u"sin límite"_s);
    const int n = static_cast<int>(aviso.llegados.size());
    if (n > 0)
        partes << plural(n, u" llegó"_s, u" llegaron"_s);
    else if (!aviso.activo)
        partes << u"no llegó"_s;
    return partes.join(u" · "_s);
}

QString detallesLlegado(const LlegadoDeAviso &l, const QDate &hoy)
{
    QStringList partes;
    if (l.llegado.llego)
        partes << horaCorta(*l.llegado.llego, hoy);
    partes << u"Aviso: "_s + asuntoAviso(l.aviso);
    return partes.join(u" · "_s);
}

QList<LlegadoDeAviso> llegadosOrdenados(const QList<CorreoAviso> &avisos)
{
    QList<LlegadoDeAviso> r;
    for (const CorreoAviso &a : avisos) {
        // Each row gets its own copy of the notice, so it does not depend on `avisos` staying
        // alive.
        for (const CorreoLlegado &c : a.llegados)
            r.append({c, a});
    }
    std::stable_sort(r.begin(), r.end(), [](const LlegadoDeAviso &x, const LlegadoDeAviso &y) {
        // With a time missing, x goes first only if it alone has one; two without a time count as
        // equal, which keeps the ordering consistent as the sort requires. Ties stay in the order
        // of the notices.
        if (!x.llegado.llego || !y.llegado.llego)
            return x.llegado.llego.has_value() && !y.llegado.llego.has_value();
        return *x.llegado.llego > *y.llegado.llego;
    });
    return r;
}

// Works on its own copy and returns it, leaving the caller's list as it was. An id that matches
// nothing changes nothing.
QList<CorreoAviso> marcarVistos(QList<CorreoAviso> avisos, int id)
{
    for (CorreoAviso &a : avisos) {
        for (CorreoLlegado &c : a.llegados) {
            if (id == 0 || c.id == id)
                c.visto = true;
        }
    }
    return avisos;
}

} // namespace correo_avisos
