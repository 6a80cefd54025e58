/*
 * Keeps the mail notices of each robot and the arrivals that matched them, in two SQLite tables.
 * Admin orders create notices and deliver mails: a delivery is compared with every active notice
 * of the robot and stored once per match. Requests from a device first pass through
 * m_acceso.admitir, which yields the robot that all their queries are limited to. Whether a notice
 * is active is not stored but worked out from its end, its time limit and the current time, so
 * nothing has to run when one expires.
 */
#include "correo_avisos.h"

#include "almacen/consulta.h"
#include "correo_reglas.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace {

// Reads the literal as Latin-1, so it only suits plain ASCII. Texts with accents use
// QStringLiteral instead.
QString clave(const char *k) { return QString::fromLatin1(k); }

// Times are stored as whole seconds since 1970 and leave as UTC text: 0 becomes
// 1970-01-01T00:00:00Z.
QString iso(qint64 segundos) { return QDateTime::fromSecsSinceEpoch(segundos, Qt::UTC).toString(Qt::ISODate); }

const QStringList kTipos{clave("remitente"), clave("asunto"), clave("cualquiera")};

// A notice is live until cancelled, answered (modo "uno") or past its time limit.
const char *kActivo = "terminado IS NULL AND (vence IS NULL OR vence > ?)";

// Row ids start at 1, so "0" and "-3" are refused along with "abc" and the empty text.
std::optional<qint64> idDeTexto(const QString &texto)
{
    bool ok = false;
    const qint64 n = texto.toLongLong(&ok);
    return ok && n > 0 ? std::optional(n) : std::nullopt;
}

// Text that fits, or none: wrong type, blank when required, or too long.
std::optional<QString> campo(const QJsonValue &v, int maximo, bool requerido)
{
    // An absent optional field becomes an empty text, not "none", so callers can treat "none" as
    // an error in every case.
    if (v.isUndefined() || v.isNull())
        return requerido ? std::nullopt : std::optional(QStringLiteral(""));
    if (!v.isString())
        return std::nullopt;
    // Never a null text: SQLite would store it as NULL.
    const QString t = v.toString().trimmed() + QStringLiteral("");
    // The length is measured after trimming, so surrounding blanks neither count against the limit
    // nor satisfy a required field.
    if ((requerido && t.isEmpty()) || t.size() > maximo)
        return std::nullopt;
    return t;
}

// Only web addresses: the PC opens them in a browser.
bool urlValida(const QString &url)
{
    // The address is optional, and campo turns a missing one into an empty text.
    if (url.isEmpty())
        return true;
    const QUrl u(url, QUrl::StrictMode);
    return u.isValid() && (u.scheme() == QLatin1String("https") || u.scheme() == QLatin1String("http"))
        && !u.host().isEmpty();
}

} // namespace

// Creates the tables if they are missing, so the other methods can rely on them. The access object
// is kept by reference and must outlive this one.
CorreoAvisos::CorreoAvisos(AccesoRobot &acceso) : m_acceso(acceso)
{
    QSqlQuery q(m_acceso.base());
    // "avisos" already holds the reminders' notice minutes.
    q.exec(clave("CREATE TABLE IF NOT EXISTS correo_avisos ("
                 " id INTEGER PRIMARY KEY AUTOINCREMENT, robot TEXT NOT NULL REFERENCES robots(id),"
                 " tipo TEXT NOT NULL, valor TEXT NOT NULL, modo TEXT NOT NULL,"
                 " vence INTEGER, creado INTEGER NOT NULL, terminado INTEGER)"));
    // The robot is repeated in each arrival so that visto and popup can filter by it without
    // joining the notices.
    q.exec(clave("CREATE TABLE IF NOT EXISTS correo_llegados ("
                 " id INTEGER PRIMARY KEY AUTOINCREMENT, aviso INTEGER NOT NULL REFERENCES correo_avisos(id),"
                 " robot TEXT NOT NULL, de TEXT NOT NULL, asunto TEXT NOT NULL, url TEXT NOT NULL,"
                 " llego INTEGER NOT NULL, visto INTEGER NOT NULL, anunciado INTEGER NOT NULL)"));
    // llegadosDe looks arrivals up by notice, once for each notice listed.
    q.exec(clave("CREATE INDEX IF NOT EXISTS correo_llegados_aviso ON correo_llegados(aviso)"));
}

// Oldest arrival first. A failed query gives an empty list, the same as a notice with no arrivals.
QJsonArray CorreoAvisos::llegadosDe(qint64 aviso) const
{
    QJsonArray r;
    QSqlQuery q(m_acceso.base());
    QString error;
    if (!ejecutar(q,
                  clave("SELECT id, visto, de, asunto, url, llego, anunciado FROM correo_llegados"
                        " WHERE aviso = ? ORDER BY id"),
                  {aviso}, error))
        return r;
    while (q.next())
        r.append(QJsonObject{{clave("id"), q.value(0).toLongLong()},
                             {clave("visto"), q.value(1).toBool()},
                             {clave("de"), q.value(2).toString()},
                             {clave("asunto"), q.value(3).toString()},
                             {clave("url"), q.value(4).toString()},
                             {clave("llego"), iso(q.value(5).toLongLong())},
                             {clave("anunciado"), q.value(6).toBool()}});
    return r;
}

// Builds the full form of a notice, shared by listar and crearAviso. It does not check whose
// notice it is, so callers must pass an id already known to belong to the robot.
QJsonObject CorreoAvisos::avisoJson(qint64 id) const
{
    QSqlQuery q(m_acceso.base());
    QString error;
    // kActivo brings its own placeholder, and here it sits in the SELECT list, so the current time
    // must be bound before the id.
    if (!ejecutar(
            q, clave("SELECT tipo, valor, modo, vence, creado, %1 FROM correo_avisos WHERE id = ?").arg(clave(kActivo)),
            {m_acceso.ahora(), id}, error)
        || !q.next())
        return {};
    QJsonObject o{{clave("id"), id},
                  {clave("tipo"), q.value(0).toString()},
                  {clave("valor"), q.value(1).toString()},
                  {clave("modo"), q.value(2).toString()},
                  {clave("creado"), iso(q.value(4).toLongLong())},
                  {clave("activo"), q.value(5).toBool()},
                  {clave("llegados"), llegadosDe(id)}};
    // "vence" is left out when the notice has no time limit; iso would otherwise show the NULL as
    // 1970.
    if (!q.value(3).isNull())
        o.insert(clave("vence"), iso(q.value(3).toLongLong()));
    return o;
}

// Selects only the ids, in order, and lets avisoJson read each notice with its arrivals.
Respuesta CorreoAvisos::listar(const QString &device, const Cabeceras &cabeceras) const
{
    QString robot;
    if (auto r = m_acceso.admitir(device, cabeceras, robot))
        return *r;
    const qint64 ahora = m_acceso.ahora();
    QSqlQuery q(m_acceso.base());
    QString error;
    // The end of a notice is when it was cancelled or answered, else when it ran out.
    if (!ejecutar(q,
                  clave("SELECT id FROM correo_avisos WHERE robot = ? AND (%1 OR COALESCE(terminado, vence) >= ?)"
                        " ORDER BY NOT (%1), id")
                      .arg(clave(kActivo)),
                  {robot, ahora, ahora - kSemana, ahora}, error))
        return fallo(500, "interno");
    QJsonArray avisos;
    while (q.next())
        avisos.append(avisoJson(q.value(0).toLongLong()));
    return {200, QJsonObject{{clave("avisos"), avisos}}};
}

// Nothing is returned for a malformed id, an unknown one or one of another robot. Callers that
// answer 400 for the first must test idDeTexto themselves beforehand.
std::optional<qint64> CorreoAvisos::suyo(const QString &robot, const QString &id) const
{
    const auto n = idDeTexto(id);
    if (!n)
        return std::nullopt;
    QSqlQuery q(m_acceso.base());
    QString error;
    if (!ejecutar(q, clave("SELECT 1 FROM correo_avisos WHERE robot = ? AND id = ?"), {robot, *n}, error) || !q.next())
        return std::nullopt;
    return n;
}

Respuesta CorreoAvisos::visto(const QString &device, const QString &id, const QString &todos,
                              const Cabeceras &cabeceras)
{
    QString robot;
    if (auto r = m_acceso.admitir(device, cabeceras, robot))
        return *r;
    QSqlQuery q(m_acceso.base());
    QString error;
    bool ok = false;
    // "1" takes precedence and id is then not even read. A robot without arrivals still gets ok,
    // as there is nothing to miss.
    if (todos == QLatin1String("1")) {
        ok = ejecutar(q, clave("UPDATE correo_llegados SET visto = 1 WHERE robot = ?"), {robot}, error);
    } else {
        const auto n = idDeTexto(id);
        if (!n)
            return fallo(400, "id");
        ok = ejecutar(q, clave("UPDATE correo_llegados SET visto = 1 WHERE robot = ? AND id = ?"), {robot, *n}, error);
        // SQLite counts the rows matched, not those whose value changed, so marking the same
        // arrival twice succeeds. Zero means the id is unknown or belongs to another robot.
        if (ok && q.numRowsAffected() == 0)
            return fallo(404, "no_existe");
    }
    return ok ? Respuesta{200, QJsonObject{{clave("ok"), true}}} : fallo(500, "interno");
}

Respuesta CorreoAvisos::cancelar(const QString &device, const QString &id, const Cabeceras &cabeceras)
{
    QString robot;
    if (auto r = m_acceso.admitir(device, cabeceras, robot))
        return *r;
    if (!idDeTexto(id))
        return fallo(400, "id");
    // suyo has tied the id to this robot, so the update below can filter by id alone.
    const auto aviso = suyo(robot, id);
    if (!aviso)
        return fallo(404, "no_existe");
    QSqlQuery q(m_acceso.base());
    QString error;
    // A finished notice keeps the moment it ended: cancelling again changes nothing.
    if (!ejecutar(q, clave("UPDATE correo_avisos SET terminado = ? WHERE id = ? AND terminado IS NULL"),
                  {m_acceso.ahora(), *aviso}, error))
        return fallo(500, "interno");
    return {200, QJsonObject{{clave("ok"), true}}};
}

// Replaces tipo and valor together, so both must be sent even if one stays the same. Mode, time
// limit and past arrivals are untouched.
Respuesta CorreoAvisos::editar(const QString &device, const QString &id, const QByteArray &cuerpo,
                               const Cabeceras &cabeceras)
{
    QString robot;
    if (auto r = m_acceso.admitir(device, cabeceras, robot))
        return *r;
    if (!idDeTexto(id))
        return fallo(400, "id");
    const QJsonDocument doc = QJsonDocument::fromJson(cuerpo);
    if (!doc.isObject())
        return fallo(400, "json");
    const QString tipo = doc.object().value(clave("tipo")).toString();
    // A missing or non-text tipo reads as empty and is refused here too.
    if (!kTipos.contains(tipo))
        return fallo(400, "tipo");
    // "cualquiera" is the one type that may come without a value.
    const auto valor = campo(doc.object().value(clave("valor")), kMaxValor, tipo != QLatin1String("cualquiera"));
    if (!valor)
        return fallo(400, "valor");
    const auto aviso = suyo(robot, id);
    if (!aviso)
        return fallo(404, "no_existe");
    QSqlQuery q(m_acceso.base());
    QString error;
    if (!ejecutar(q, clave("UPDATE correo_avisos SET tipo = ?, valor = ? WHERE id = ?"), {tipo, *valor, *aviso}, error))
        return fallo(500, "interno");
    return {200, QJsonObject{{clave("ok"), true}}};
}

// Reading has a side effect: the arrivals handed out are marked as announced, so the next call
// omits them. They stay unseen until visto is called.
Respuesta CorreoAvisos::popup(const QString &device, const Cabeceras &cabeceras)
{
    QString robot;
    if (auto r = m_acceso.admitir(device, cabeceras, robot))
        return *r;
    QSqlQuery q(m_acceso.base());
    QString error;
    if (!ejecutar(q,
                  clave("SELECT id, de, asunto, url, llego FROM correo_llegados"
                        " WHERE robot = ? AND visto = 0 AND anunciado = 0 ORDER BY llego DESC, id DESC"),
                  {robot}, error))
        return fallo(500, "interno");
    QJsonArray items;
    QList<qint64> ids;
    while (q.next()) {
        // The ids are collected while reading and marked afterwards, so the select is finished
        // before its rows change and only the arrivals in this answer are marked.
        ids << q.value(0).toLongLong();
        items.append(QJsonObject{{clave("id"), ids.last()},
                                 {clave("visto"), false},
                                 {clave("de"), q.value(1).toString()},
                                 {clave("asunto"), q.value(2).toString()},
                                 {clave("url"), q.value(3).toString()},
                                 {clave("llego"), iso(q.value(4).toLongLong())}});
    }
    for (const qint64 id : ids) {
        QSqlQuery marca(m_acceso.base());
        if (!ejecutar(marca, clave("UPDATE correo_llegados SET anunciado = 1 WHERE id = ?"), {id}, error))
            return fallo(500, "interno");
    }
    // Without arrivals the answer is still 200, with "hay" false, an empty list and no title.
    QJsonObject o{{clave("hay"), !items.isEmpty()}, {clave("items"), items}};
    if (!items.isEmpty())
        o.insert(clave("titulo"),
                 items.size() == 1 ? QStringLiteral("Llegó un correo que esperabas")
                                   : QStringLiteral("Llegaron %1 correos que esperabas").arg(items.size()));
    return {200, o};
}

// Checks each field in turn and answers 400 with the name of the first bad one. Nothing is written
// until all pass.
Respuesta CorreoAvisos::crearAviso(const QString &robot, const QJsonObject &args)
{
    const QString tipo = args.value(clave("tipo")).toString();
    if (!kTipos.contains(tipo))
        return fallo(400, "tipo");
    const auto valor = campo(args.value(clave("valor")), kMaxValor, tipo != QLatin1String("cualquiera"));
    if (!valor)
        return fallo(400, "valor");
    // A missing modo, or one that is not text, becomes "uno": the notice ends with its first
    // match.
    const QString modo = args.value(clave("modo")).toString(clave("uno"));
    if (modo != QLatin1String("uno") && modo != QLatin1String("todos"))
        return fallo(400, "modo");
    // Left invalid, this is bound as NULL, which kActivo reads as no time limit.
    QVariant vence;
    if (args.contains(clave("vence"))) {
        // Once the key is present it must hold a valid time, so an explicit null is refused.
        // 1970-01-02T00:00:00Z is stored as 86400; a text without an offset is taken as local
        // time.
        const QDateTime t = QDateTime::fromString(args.value(clave("vence")).toString(), Qt::ISODateWithMs);
        if (!t.isValid())
            return fallo(400, "vence");
        vence = t.toSecsSinceEpoch();
    }
    QSqlQuery q(m_acceso.base());
    QString error;
    if (!ejecutar(q,
                  clave("INSERT INTO correo_avisos(robot, tipo, valor, modo, vence, creado) VALUES(?, ?, ?, ?, ?, ?)"),
                  {robot, tipo, *valor, modo, vence, m_acceso.ahora()}, error))
        return fallo(500, "interno");
    // Reads the row back, so the answer has the same form as in listar.
    return {200, avisoJson(q.lastInsertId().toLongLong())};
}

// One mail can match several notices. Each match gets its own arrival row, with its own seen and
// announced marks.
Respuesta CorreoAvisos::llega(const QString &robot, const QJsonObject &args)
{
    const auto de = campo(args.value(clave("de")), kMaxCampo, false);
    const auto asunto = campo(args.value(clave("asunto")), kMaxCampo, false);
    const auto url = campo(args.value(clave("url")), kMaxCampo, false);
    // Sender or subject may be missing, but not both, or there would be nothing to compare. The
    // optionals are tested before they are dereferenced.
    if (!de || !asunto || (de->isEmpty() && asunto->isEmpty()))
        return fallo(400, "correo");
    if (!url || !urlValida(*url))
        return fallo(400, "url");
    const qint64 ahora = m_acceso.ahora();
    QSqlQuery q(m_acceso.base());
    QString error;
    if (!ejecutar(q,
                  clave("SELECT id, tipo, valor, modo FROM correo_avisos WHERE robot = ? AND %1 ORDER BY id")
                      .arg(clave(kActivo)),
                  {robot, ahora}, error))
        return fallo(500, "interno");
    struct Activo
    {
        qint64 id;
        QString tipo, valor, modo;
    };
    // The active notices are copied out first because the loop below updates the same table the
    // query reads.
    QList<Activo> activos;
    while (q.next())
        activos.append({q.value(0).toLongLong(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    QJsonArray llegados;
    for (const Activo &a : activos) {
        if (!correo_reglas::coincide(a.tipo, a.valor, *de, *asunto))
            continue;
        QSqlQuery alta(m_acceso.base());
        if (!ejecutar(alta,
                      clave("INSERT INTO correo_llegados(aviso, robot, de, asunto, url, llego, visto, anunciado)"
                            " VALUES(?, ?, ?, ?, ?, ?, 0, 0)"),
                      {a.id, robot, *de, *asunto, *url, ahora}, error))
            return fallo(500, "interno");
        llegados.append(QJsonObject{{clave("aviso"), a.id}, {clave("id"), alta.lastInsertId().toLongLong()}});
        if (a.modo != QLatin1String("todos")
            && !ejecutar(alta, clave("UPDATE correo_avisos SET terminado = ? WHERE id = ?"), {ahora, a.id}, error))
            return fallo(500, "interno");
    }
    // No match means nothing was stored; the mail itself is not kept. The correo command turns
    // this word into exit code 2.
    if (llegados.isEmpty())
        return fallo(404, "sin_aviso");
    return {200, QJsonObject{{clave("llegados"), llegados}}};
}

// Sets both marks, so popup skips the arrival and listar shows it as seen. It takes no robot, so
// the caller must already hold the right id.
bool CorreoAvisos::marcarLeido(qint64 llegado)
{
    QSqlQuery q(m_acceso.base());
    QString error;
    return ejecutar(q, clave("UPDATE correo_llegados SET visto = 1, anunciado = 1 WHERE id = ?"), {llegado}, error);
}
