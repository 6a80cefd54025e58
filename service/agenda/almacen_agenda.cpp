/*
 * Keeps reminders, events and saved recommendations in three SQLite tables reached through the
 * shared Almacen. The constructor creates the tables and records in m_listo whether that worked;
 * the methods do not check it, so a caller that cares must ask. Queries are bound to a robot,
 * which keeps one robot's rows apart from another's. An empty optional means that the query
 * failed, except in recos, where it also means that nothing is saved. No method opens a
 * transaction, so a caller can group several writes in its own.
 */
#include "almacen_agenda.h"

#include "almacen/almacen.h"
#include "almacen/consulta.h"

#include <QUuid>

namespace {

QString sql(const char *t) { return QString::fromLatin1(t); }

// Id128 gives 32 hex digits without dashes, and the first 12 are kept: "r" leads to an id of 13
// characters. Should one repeat within a robot, the primary key makes the insert fail instead of
// overwriting.
QString idNuevo(const char *prefijo)
{
    return QString::fromLatin1(prefijo) + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

// SQLite stores a null QString as NULL, which the NOT NULL columns refuse.
QString t(const QString &s) { return s.isNull() ? QStringLiteral("") : s; }

} // namespace

AlmacenAgenda::AlmacenAgenda(Almacen &almacen) : m_almacen(almacen)
{
    QSqlQuery q(m_almacen.db());
    // The (robot, id) keys let two robots use the same id, while recommendations have a single row
    // per robot. A table that already exists is left as it is, so a column added to this text does
    // not reach databases created earlier.
    const char *sentencias[] = {
        "CREATE TABLE IF NOT EXISTS recordatorios ("
        " robot TEXT NOT NULL REFERENCES robots(id), id TEXT NOT NULL, tipo TEXT NOT NULL,"
        " titulo TEXT NOT NULL, at_s INTEGER NOT NULL, recurrencia TEXT NOT NULL, dias TEXT NOT NULL,"
        " leads TEXT NOT NULL, cat TEXT NOT NULL, horas TEXT NOT NULL, dia_completo INTEGER NOT NULL,"
        " enabled INTEGER NOT NULL, orden INTEGER NOT NULL, PRIMARY KEY(robot, id))",
        "CREATE TABLE IF NOT EXISTS eventos ("
        " robot TEXT NOT NULL REFERENCES robots(id), id TEXT NOT NULL, title TEXT NOT NULL,"
        " start_ms INTEGER NOT NULL, end_ms INTEGER, all_day INTEGER NOT NULL, prov TEXT NOT NULL,"
        " PRIMARY KEY(robot, id))",
        "CREATE TABLE IF NOT EXISTS recomendaciones ("
        " robot TEXT PRIMARY KEY REFERENCES robots(id), huella BLOB NOT NULL, desde_s INTEGER NOT NULL,"
        " vence_s INTEGER NOT NULL, lista TEXT NOT NULL)",
    };
    m_listo = true;
    // exec stands on the left of && so the remaining statements still run after a failure; one
    // failure is enough to leave m_listo false.
    for (const char *s : sentencias)
        m_listo = q.exec(QString::fromLatin1(s)) && m_listo;
}

std::optional<QList<AlmacenAgenda::Recordatorio>> AlmacenAgenda::recordatorios(const QString &robot) const
{
    QSqlQuery q(m_almacen.db());
    QString error;
    if (!ejecutar(q,
                  sql("SELECT id, tipo, titulo, at_s, recurrencia, dias, leads, cat, horas, dia_completo, enabled"
                      " FROM recordatorios WHERE robot = ? ORDER BY orden"),
                  {robot}, error))
        return std::nullopt;
    QList<Recordatorio> r;
    // Columns are read by position, so the SELECT list and the field order of Recordatorio must
    // change together. No rows gives an empty list, which differs from the empty optional of a
    // failed query.
    while (q.next())
        r.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toLongLong(),
                  q.value(4).toString(), q.value(5).toString(), q.value(6).toString(), q.value(7).toString(),
                  q.value(8).toString(), q.value(9).toBool(), q.value(10).toBool()});
    return r;
}

std::optional<QString> AlmacenAgenda::crear(const QString &robot, Recordatorio r)
{
    if (r.id.isEmpty())
        r.id = idNuevo("r");
    QSqlQuery q(m_almacen.db());
    QString error;
    // The subquery numbers the new reminder one above this robot's highest: 1 for the first, 8
    // after a 7. That is why robot is bound twice, the second time as the last value.
    if (!ejecutar(q,
                  sql("INSERT INTO recordatorios(robot, id, tipo, titulo, at_s, recurrencia, dias, leads, cat, horas,"
                      " dia_completo, enabled, orden) VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
                      " (SELECT COALESCE(MAX(orden), 0) + 1 FROM recordatorios WHERE robot = ?))"),
                  {robot, r.id, t(r.tipo), t(r.titulo), r.atS, t(r.recurrencia), t(r.dias), t(r.leads), t(r.cat),
                   t(r.horas), r.diaCompleto, r.enabled, robot},
                  error))
        return std::nullopt;
    return r.id;
}

std::optional<bool> AlmacenAgenda::existe(const QString &robot, const QString &id) const
{
    QSqlQuery q(m_almacen.db());
    QString error;
    if (!ejecutar(q, sql("SELECT 1 FROM recordatorios WHERE robot = ? AND id = ?"), {robot, id}, error))
        return std::nullopt;
    // Three outcomes: found, not found, and an empty optional when the query itself failed, so a
    // caller must not read failure as absence.
    return q.next();
}

std::optional<int> AlmacenAgenda::borrar(const QString &robot, const QString &id)
{
    QSqlQuery q(m_almacen.db());
    QString error;
    if (!ejecutar(q, sql("DELETE FROM recordatorios WHERE robot = ? AND id = ?"), {robot, id}, error))
        return std::nullopt;
    // The primary key covers robot and id, so this is 0 or 1.
    return q.numRowsAffected();
}

std::optional<int> AlmacenAgenda::activar(const QString &robot, const QString &id, bool enabled)
{
    QSqlQuery q(m_almacen.db());
    QString error;
    if (!ejecutar(q, sql("UPDATE recordatorios SET enabled = ? WHERE robot = ? AND id = ?"), {enabled, robot, id},
                  error))
        return std::nullopt;
    return q.numRowsAffected();
}

std::optional<QList<AlmacenAgenda::Evento>> AlmacenAgenda::eventos(const QString &robot) const
{
    QSqlQuery q(m_almacen.db());
    QString error;
    // Events with the same start are ordered by id, so the order does not vary between reads.
    if (!ejecutar(q,
                  sql("SELECT id, title, start_ms, end_ms, all_day, prov FROM eventos"
                      " WHERE robot = ? ORDER BY start_ms, id"),
                  {robot}, error))
        return std::nullopt;
    QList<Evento> r;
    // A NULL end has to be tested before conversion, since toLongLong would turn it into 0, a real
    // instant.
    while (q.next())
        r.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toLongLong(),
                  q.value(3).isNull() ? std::nullopt : std::optional<qint64>(q.value(3).toLongLong()),
                  q.value(4).toBool(), q.value(5).toString()});
    return r;
}

std::optional<QString> AlmacenAgenda::crearEvento(const QString &robot, Evento e)
{
    if (e.id.isEmpty())
        e.id = idNuevo("ev");
    QSqlQuery q(m_almacen.db());
    QString error;
    // An empty QVariant is bound as NULL, which end_ms allows and eventos reads back as no end.
    const QVariant fin = e.endMs ? QVariant(*e.endMs) : QVariant();
    if (!ejecutar(q,
                  sql("INSERT INTO eventos(robot, id, title, start_ms, end_ms, all_day, prov)"
                      " VALUES(?, ?, ?, ?, ?, ?, ?)"),
                  {robot, e.id, t(e.title), e.startMs, fin, e.allDay, t(e.prov)}, error))
        return std::nullopt;
    return e.id;
}

std::optional<AlmacenAgenda::Recos> AlmacenAgenda::recos(const QString &robot) const
{
    QSqlQuery q(m_almacen.db());
    QString error;
    // A failed query and a missing row look the same here; Agenda::recomendaciones builds the list
    // again in both cases.
    if (!ejecutar(q, sql("SELECT huella, desde_s, vence_s, lista FROM recomendaciones WHERE robot = ?"), {robot}, error)
        || !q.next())
        return std::nullopt;
    return Recos{q.value(0).toByteArray(), q.value(1).toLongLong(), q.value(2).toLongLong(),
                 q.value(3).toString().toUtf8()};
}

bool AlmacenAgenda::guardarRecos(const QString &robot, const Recos &r)
{
    QSqlQuery q(m_almacen.db());
    QString error;
    // The conflict that triggers the replacement is on the robot key, so saving again swaps the
    // whole row. The list is bound as text to match its column, while the fingerprint stays as raw
    // bytes.
    return ejecutar(q,
                    sql("INSERT OR REPLACE INTO recomendaciones(robot, huella, desde_s, vence_s, lista)"
                        " VALUES(?, ?, ?, ?, ?)"),
                    {robot, r.huella, r.desdeS, r.venceS, QString::fromUtf8(r.lista)}, error);
}
