/*
 * Turns agenda requests into replies for one robot. A handler that takes Cabeceras first calls
 * m_dispositivo.admitir, which either gives a reply to send back as it is or fills in the robot id
 * used from then on. Bodies are then checked by leer or leerEvento, where a returned text names
 * the bad field and becomes a 400. Work goes through m_agenda: an empty optional from it becomes a
 * 500 and a count of zero rows a 404. guardarEvento skips admission and takes a robot already
 * looked up. Times come from m_reloj and m_zona, so both shape what is answered.
 */
#include "agenda.h"

#include "almacen/almacen.h"
#include "recomendaciones.h"
#include "vinculo/dispositivo.h"

#include "planner/fechas.h"
#include "planner/reminder.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace {

const QStringList kTipos{u"recordatorio"_s, u"alarma"_s, u"suceso"_s};
// The empty entry stands for a one-off reminder: an absent "recurrencia" reads as empty text and
// so passes the check in leer.
const QStringList kRecurrencias{QString(), u"diaria"_s, u"semanal"_s};

// Absent reads as empty text; present, it must be text.
std::optional<QString> textoOpcional(const QJsonObject &o, const char *clave)
{
    const QJsonValue v = o.value(QLatin1String(clave));
    if (v.isUndefined() || v.isNull())
        return QString();
    // An empty optional means the wrong type, while absent text is an empty string inside the
    // optional; callers must keep the two apart.
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}

// Every non-empty piece must be valid; the planner reads the same text with fechas.
bool diasValidos(const QString &dias)
{
    if (dias.trimmed().isEmpty())
        return true;
    const QStringList piezas = dias.split(u',');
    // The split keeps empty pieces, so "1,,3" counts as three and the list read by fechas must
    // have three entries too. A piece that fechas leaves out makes the counts differ and the text
    // is refused.
    return fechas::listaDias(dias).size() == piezas.size();
}

// The pattern checks only the shape of each piece, so "7:05" and "99:99" both match; the count
// compared with fechas::listaHoras is what catches pieces the planner would leave out.
bool horasValidas(const QString &horas)
{
    static const QRegularExpression pieza(u"^\\s*\\d{1,2}:\\d{2}\\s*$"_s);
    if (horas.trimmed().isEmpty())
        return true;
    const QStringList piezas = horas.split(u',');
    return std::all_of(piezas.begin(), piezas.end(), [](const QString &p) { return pieza.match(p).hasMatch(); })
        && fechas::listaHoras(horas).size() == piezas.size();
}

// Comma-separated whole minutes, digits only, at most a week.
bool leadsValidos(const QString &leads)
{
    // Five digits at most keep toInt far from overflow before the limit is compared: "10080"
    // passes and "10081" does not. An empty piece, as in "5,,10", has no digit and is refused.
    static const QRegularExpression digitos(u"^\\d{1,5}$"_s);
    if (leads.trimmed().isEmpty())
        return true;
    const QStringList piezas = leads.split(u',');
    return std::all_of(piezas.begin(), piezas.end(), [](const QString &p) {
        return digitos.match(p.trimmed()).hasMatch() && p.trimmed().toInt() <= Agenda::kMaxLead;
    });
}

// Whole seconds within the years a date holds.
std::optional<qint64> segundosExactos(const QJsonValue &v)
{
    if (!v.isDouble())
        return std::nullopt;
    const double n = v.toDouble();
    // The range is checked before the cast because converting a double that does not fit an
    // integer is undefined. 12.0 is accepted and 12.5 is not.
    if (!std::isfinite(n) || std::floor(n) != n || std::abs(n) > double(fechas::kSegundosMax))
        return std::nullopt;
    return static_cast<qint64>(n);
}

// Same range as segundosExactos, scaled to milliseconds, but a fraction is dropped instead of
// refused: 1500.9 gives 1500.
std::optional<qint64> milisegundos(const QJsonValue &v)
{
    if (!v.isDouble())
        return std::nullopt;
    const double n = v.toDouble();
    if (!std::isfinite(n) || std::abs(n) > double(fechas::kSegundosMax) * 1000)
        return std::nullopt;
    return static_cast<qint64>(std::trunc(n));
}

// Ids travel as text; a number is taken by its digits, as the app would send it.
QString idDe(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    // Seventeen significant digits tell any two doubles apart, and the 'g' format writes 42 as
    // "42", without a decimal point.
    if (v.isDouble() && std::isfinite(v.toDouble()))
        return QString::number(v.toDouble(), 'g', 17);
    // Other types give an empty id, which borrar and alternar answer with a 400.
    return {};
}

// clima picks an entry by hash modulo the list size, so adding, removing or reordering entries
// changes the weather shown for the same city and day.
const QStringList kCondiciones{u"Soleado"_s, u"Parcialmente nublado"_s, u"Nublado"_s, u"Lluvia ligera"_s,
                               u"Chubascos"_s};

} // namespace

// almacen and dispositivo are kept as references and must outlive this object. Building m_agenda
// also creates its tables when they are missing.
Agenda::Agenda(Almacen &almacen, const Dispositivo &dispositivo, Reloj reloj, QTimeZone zona)
    : m_almacen(almacen)
    , m_agenda(almacen)
    , m_dispositivo(dispositivo)
    , m_reloj(std::move(reloj))
    , m_zona(std::move(zona))
{}

// Fields are checked in a fixed order and the first bad one is returned. The recurrence has to
// come before days, hours and at_s, whose rules depend on it. The caller's "id" is not read here;
// crear handles it.
std::variant<AlmacenAgenda::Recordatorio, const char *> Agenda::leer(const QJsonObject &cuerpo)
{
    AlmacenAgenda::Recordatorio r;
    const QJsonValue tipo = cuerpo.value("tipo"_L1);
    if (!tipo.isString() || !kTipos.contains(tipo.toString()))
        return "tipo";
    r.tipo = tipo.toString();
    const QJsonValue titulo = cuerpo.value("titulo"_L1);
    r.titulo = titulo.toString().trimmed();
    // The length is taken after trimming and counts UTF-16 units, so a character outside the basic
    // plane counts as two.
    if (!titulo.isString() || r.titulo.isEmpty() || r.titulo.size() > kMaxTitulo)
        return "titulo";
    const auto recurrencia = textoOpcional(cuerpo, "recurrencia");
    if (!recurrencia || !kRecurrencias.contains(*recurrencia))
        return "recurrencia";
    r.recurrencia = *recurrencia;
    const auto dias = textoOpcional(cuerpo, "dias");
    // A weekly reminder needs at least one day; for the other recurrences days are optional, but
    // are still checked and stored. The 40 character limit applies before trimming.
    if (!dias || dias->size() > 40 || !diasValidos(*dias)
        || (r.recurrencia == u"semanal"_s && dias->trimmed().isEmpty()))
        return "dias";
    r.dias = dias->trimmed();
    const auto horas = textoOpcional(cuerpo, "horas");
    // Daily and weekly reminders take their time from here, so at least one hour is required; a
    // one-off may leave it empty and rely on at_s.
    if (!horas || horas->size() > 200 || !horasValidas(*horas)
        || (!r.recurrencia.isEmpty() && horas->trimmed().isEmpty()))
        return "horas";
    r.horas = horas->trimmed();
    const auto leads = textoOpcional(cuerpo, "leads");
    if (!leads || leads->size() > 60 || !leadsValidos(*leads))
        return "leads";
    r.leads = leads->trimmed();
    const auto at = segundosExactos(cuerpo.value("at_s"_L1));
    // The field is required even for a recurring reminder, as a missing value is not a number.
    // There 0 is accepted, while a one-off needs a positive time.
    if (!at || *at < 0 || (r.recurrencia.isEmpty() && *at == 0))
        return "at_s";
    r.atS = *at;
    const auto cat = textoOpcional(cuerpo, "cat");
    // The category is the one field that does not cause a refusal: a wrong type becomes "general",
    // and text is stored as the key that RemCat::de gives for it.
    r.cat = cat ? RemCat::de(*cat).clave : u"general"_s;
    const QJsonValue diaCompleto = cuerpo.value("dia_completo"_L1);
    // Absent means false, but an explicit null is refused, unlike in the text fields above.
    if (!diaCompleto.isUndefined() && !diaCompleto.isBool())
        return "dia_completo";
    r.diaCompleto = diaCompleto.toBool();
    return r;
}

// Same contract as leer, with times in milliseconds. A negative start, before the epoch, is
// accepted within the range.
std::variant<AlmacenAgenda::Evento, const char *> Agenda::leerEvento(const QJsonObject &o)
{
    AlmacenAgenda::Evento e;
    const QJsonValue titulo = o.value("title"_L1);
    e.title = titulo.toString().trimmed();
    if (!titulo.isString() || e.title.isEmpty() || e.title.size() > kMaxTitulo)
        return "title";
    const auto inicio = milisegundos(o.value("startMs"_L1));
    if (!inicio)
        return "startMs";
    e.startMs = *inicio;
    const QJsonValue fin = o.value("endMs"_L1);
    if (!fin.isUndefined() && !fin.isNull()) {
        const auto ms = milisegundos(fin);
        // Both ends are compared after their fractions are dropped, so 1000.2 and 1000.9 count as
        // the same instant and are refused.
        if (!ms || *ms <= *inicio)
            return "endMs";
        e.endMs = ms;
    }
    const QJsonValue todoElDia = o.value("allDay"_L1);
    if (!todoElDia.isUndefined() && !todoElDia.isBool())
        return "allDay";
    e.allDay = todoElDia.toBool();
    const QJsonValue prov = o.value("prov"_L1);
    // Only an absent field gets the default. An explicit null or a number turns into empty text,
    // which the list below does not contain.
    e.prov = prov.isUndefined() ? u"moxel"_s : prov.toString();
    if (!QStringList{u"google"_s, u"ms"_s, u"moxel"_s}.contains(e.prov))
        return "prov";
    return e;
}

QJsonObject Agenda::aJson(const AlmacenAgenda::Recordatorio &r) const
{
    // next_s is not stored: it is worked out on each read from the current clock and zone.
    return {{u"id"_s, r.id},
            {u"tipo"_s, r.tipo},
            {u"titulo"_s, r.titulo},
            {u"at_s"_s, r.atS},
            {u"recurrencia"_s, r.recurrencia},
            {u"dias"_s, r.dias},
            {u"leads"_s, r.leads},
            {u"cat"_s, r.cat},
            {u"horas"_s, r.horas},
            {u"dia_completo"_s, r.diaCompleto},
            {u"enabled"_s, r.enabled},
            {u"next_s"_s, recomendaciones::nextS(r, m_reloj(), m_zona)}};
}

Respuesta Agenda::listar(const QString &device, const Cabeceras &cabeceras) const
{
    QString id;
    if (auto r = m_dispositivo.admitir(device, cabeceras, id))
        return *r;
    const auto lista = m_agenda.recordatorios(id);
    if (!lista)
        return fallo(500, "interno");
    QList<QJsonObject> objetos;
    for (const auto &r : *lista)
        objetos << aJson(r);
    // Sort key: the next occurrence, or at_s when next_s is 0. With next_s 0 and at_s 500 the
    // reminder sorts at 500. Reading the key from the JSON avoids computing next_s again in each
    // comparison.
    const auto proximo = [](const QJsonObject &o) {
        const qint64 n = o.value("next_s"_L1).toInteger();
        return n != 0 ? n : o.value("at_s"_L1).toInteger();
    };
    // The store returns reminders in creation order and a stable sort keeps that order among equal
    // times.
    std::stable_sort(objetos.begin(), objetos.end(),
                     [&](const QJsonObject &a, const QJsonObject &b) { return proximo(a) < proximo(b); });
    QJsonArray json;
    for (const QJsonObject &o : objetos)
        json.append(o);
    return {200, QJsonObject{{u"reminders"_s, json}}};
}

Respuesta Agenda::crear(const QJsonObject &cuerpo, const Cabeceras &cabeceras)
{
    QString id;
    if (auto r = m_dispositivo.admitir(cuerpo.value("device"_L1).toString(), cabeceras, id))
        return *r;
    const auto leido = leer(cuerpo);
    if (const auto *campo = std::get_if<const char *>(&leido))
        return fallo(400, *campo);
    AlmacenAgenda::Recordatorio r = std::get<AlmacenAgenda::Recordatorio>(leido);
    // A caller's own id makes a second try of the same request (its answer lost) create
    // nothing: the reminder already stored under it is the answer.
    const QJsonValue propio = cuerpo.value("id"_L1);
    if (!propio.isUndefined() && !propio.isNull()) {
        static const QRegularExpression kIdValido(u"^[A-Za-z0-9_-]{1,64}$"_s);
        if (!propio.isString() || !kIdValido.match(propio.toString()).hasMatch())
            return fallo(400, "id");
        r.id = propio.toString();
        // The lookup is limited to this robot, so two robots may use the same id. The new body is
        // not compared with the stored one: sending different content under a used id changes
        // nothing and still answers ok.
        const auto ya = m_agenda.existe(id, r.id);
        if (!ya)
            return fallo(500, "interno");
        if (*ya)
            return {200, QJsonObject{{u"ok"_s, true}, {u"id"_s, r.id}}};
    }
    // Without an id from the caller r.id is empty here, and the store makes one and returns it.
    const auto nuevo = m_agenda.crear(id, r);
    if (!nuevo)
        return fallo(500, "interno");
    return {200, QJsonObject{{u"ok"_s, true}, {u"id"_s, *nuevo}}};
}

Respuesta Agenda::borrar(const QJsonObject &cuerpo, const Cabeceras &cabeceras)
{
    QString robot;
    if (auto r = m_dispositivo.admitir(cuerpo.value("device"_L1).toString(), cabeceras, robot))
        return *r;
    const QString id = idDe(cuerpo.value("id"_L1));
    if (id.isEmpty() || id.size() > kMaxTitulo)
        return fallo(400, "id");
    const auto n = m_agenda.borrar(robot, id);
    if (!n)
        return fallo(500, "interno");
    // No row matched both robot and id: the reminder never existed, belongs to another robot or
    // was already deleted, so a repeated delete answers 404.
    if (*n == 0)
        return fallo(404, "no_existe");
    return {200, QJsonObject{{u"ok"_s, true}}};
}

Respuesta Agenda::alternar(const QJsonObject &cuerpo, const Cabeceras &cabeceras)
{
    QString robot;
    if (auto r = m_dispositivo.admitir(cuerpo.value("device"_L1).toString(), cabeceras, robot))
        return *r;
    const QString id = idDe(cuerpo.value("id"_L1));
    if (id.isEmpty() || id.size() > kMaxTitulo)
        return fallo(400, "id");
    // The caller sends the wanted state, not a request to flip it, so repeating the same call
    // leaves the same result.
    const QJsonValue enabled = cuerpo.value("enabled"_L1);
    if (!enabled.isBool())
        return fallo(400, "enabled");
    const auto n = m_agenda.activar(robot, id, enabled.toBool());
    if (!n)
        return fallo(500, "interno");
    // SQLite counts matched rows even when the value stays the same, so setting the current state
    // again is not a 404.
    if (*n == 0)
        return fallo(404, "no_existe");
    return {200, QJsonObject{{u"ok"_s, true}}};
}

Respuesta Agenda::recomendaciones(const QString &device, const Cabeceras &cabeceras)
{
    QString id;
    if (auto r = m_dispositivo.admitir(device, cabeceras, id))
        return *r;
    const auto recs = m_agenda.recordatorios(id);
    const auto evs = m_agenda.eventos(id);
    if (!recs || !evs)
        return fallo(500, "interno");
    // Kept per robot and rebuilt only when its data changed or one of them expired, so a
    // recommendation keeps its text between reads.
    const qint64 ahora = m_reloj();
    const QByteArray huella = recomendaciones::huella(*recs, *evs, m_zona);
    const auto guardadas = m_agenda.recos(id);
    // The saved list holds from desdeS up to, but not including, venceS. Built at 1000 and
    // expiring at 1600, it serves 1000 to 1599. The lower bound discards it when the clock has
    // moved back.
    if (guardadas && guardadas->huella == huella && guardadas->desdeS <= ahora && ahora < guardadas->venceS) {
        const QJsonDocument doc = QJsonDocument::fromJson(guardadas->lista);
        // Saved text that does not parse as an array falls through to a rebuild.
        if (doc.isArray())
            return {200, QJsonObject{{u"recos"_s, doc.array()}}};
    }
    const QJsonArray lista = recomendaciones::construir(*recs, *evs, ahora, m_zona);
    // A failed write only means the next read builds them again.
    m_agenda.guardarRecos(
        id, {huella, ahora, recomendaciones::vence(lista, ahora), QJsonDocument(lista).toJson(QJsonDocument::Compact)});
    return {200, QJsonObject{{u"recos"_s, lista}}};
}

Respuesta Agenda::calendario(const QString &device, const Cabeceras &cabeceras) const
{
    QString id;
    if (auto r = m_dispositivo.admitir(device, cabeceras, id))
        return *r;
    const auto evs = m_agenda.eventos(id);
    if (!evs)
        return fallo(500, "interno");
    QJsonArray json;
    for (const auto &e : *evs)
        json.append(QJsonObject{{u"id"_s, e.id},
                                {u"title"_s, e.title},
                                {u"startMs"_s, e.startMs},
                                {u"endMs"_s, e.endMs ? QJsonValue(*e.endMs) : QJsonValue(QJsonValue::Null)},
                                {u"allDay"_s, e.allDay},
                                {u"prov"_s, e.prov}});
    // Calling an empty std::function throws, so the hook is tested first. Its events are appended
    // as they come and not merged by time with the sorted ones above.
    if (eventosDeCuentas) {
        for (const QJsonValue &e : eventosDeCuentas(id))
            json.append(e);
    }
    return {200, QJsonObject{{u"events"_s, json}}};
}

Respuesta Agenda::clima(const QString &device, const Cabeceras &cabeceras) const
{
    QString id;
    if (auto r = m_dispositivo.admitir(device, cabeceras, id))
        return *r;
    // Having no city is a normal answer, 200 with ok false, and not an error.
    const QString ciudad = m_almacen.config(id).city.trimmed();
    if (ciudad.isEmpty())
        return {200, QJsonObject{{u"ok"_s, false}}};
    // Simulated: stable for a city within a day, different between cities and days.
    const QDate hoy = fechas::diaDe(m_reloj(), m_zona);
    // The city is lowercased so "Lima" and "lima" share a seed, and the day is the one in m_zona,
    // so the weather changes at local midnight.
    const QByteArray semilla = (ciudad.toLower() + hoy.toString(Qt::ISODate)).toUtf8();
    const QByteArray h = QCryptographicHash::hash(semilla, QCryptographicHash::Sha256);
    // The cast keeps the byte in 0 to 255 where char is signed; a negative remainder would break
    // both the range and the list index. The result lies between 8 and 29: a byte of 200 leaves 2
    // and gives 10 degrees.
    const int temp = 8 + quint8(h[0]) % 22;
    const QString cond = kCondiciones.value(quint8(h[1]) % kCondiciones.size());
    return {200, QJsonObject{{u"ok"_s, true}, {u"temp"_s, temp}, {u"cond"_s, cond}}};
}

Respuesta Agenda::guardarEvento(const QJsonObject &cuerpo, const std::optional<QString> &robot)
{
    if (!robot)
        return fallo(404, "no_existe");
    // A missing or non-object "evento" reads as an empty object, so the answer names "title" as
    // the bad field.
    const auto leido = leerEvento(cuerpo.value("evento"_L1).toObject());
    if (const auto *campo = std::get_if<const char *>(&leido))
        return fallo(400, *campo);
    auto evento = std::get<AlmacenAgenda::Evento>(leido);
    // The store works on its own copy, so a generated id never reaches evento and has to be taken
    // from the result.
    const auto id = m_agenda.crearEvento(*robot, evento);
    if (!id)
        return fallo(500, "interno");
    return {200,
            QJsonObject{{u"id"_s, *id},
                        {u"title"_s, evento.title},
                        {u"startMs"_s, evento.startMs},
                        {u"endMs"_s, evento.endMs ? QJsonValue(*evento.endMs) : QJsonValue(QJsonValue::Null)},
                        {u"allDay"_s, evento.allDay},
                        {u"prov"_s, evento.prov}}};
}
