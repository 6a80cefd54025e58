/*
 * Reads and writes the integrations' tables through one QSqlQuery per call on the store's own
 * connection. Account linking, events, pending authorisations and the two per-robot lists share
 * nothing but that connection and m_error, so the methods can be called in any order once
 * preparar() has made the tables. An authorisation goes in through guardarEstado(), can be looked
 * at with estado() and leaves through tomarEstado(). Event times are in milliseconds, while the
 * callers give the expiry of an authorisation in seconds.
 */
#include "almacen_integraciones.h"

#include "almacen/almacen.h"
#include "almacen/consulta.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlDatabase>
#include <QUuid>

namespace {

// Looks the connection up by name on each call; Qt lets a connection be used only from the thread
// that owns it, so these methods must run there.
QSqlQuery consulta(const Almacen &a) { return QSqlQuery(QSqlDatabase::database(a.conexion())); }

// Only the two list tables may be named by callers; anything else is refused before SQL.
bool tablaDeLista(const QString &tabla)
{
    // A placeholder can stand for a value but not for a table name, so lista() and guardarLista()
    // paste the name into the SQL. This comparison is what keeps that text down to two known
    // constants.
    return tabla == AlmacenIntegraciones::kQuitados || tabla == AlmacenIntegraciones::kApps;
}

} // namespace

AlmacenIntegraciones::AlmacenIntegraciones(Almacen &almacen) : m_almacen(almacen) {}

// Can run at each start, since IF NOT EXISTS leaves present tables and their rows alone. It also
// means that a column changed here does not reach a table that already exists.
bool AlmacenIntegraciones::preparar(QString *error)
{
    QSqlQuery q = consulta(m_almacen);
    // Order matters: the index needs eventos_calendario to exist. In cuentas_calendario, "orden"
    // grows with each link and gives the oldest-first order, and UNIQUE is what lets vincular()
    // notice a repeated link.
    const char *sentencias[] = {
        "CREATE TABLE IF NOT EXISTS cuentas_calendario ("
        " robot TEXT NOT NULL REFERENCES robots(id), prov TEXT NOT NULL, email TEXT NOT NULL,"
        " orden INTEGER PRIMARY KEY AUTOINCREMENT, UNIQUE(robot, prov, email))",
        "CREATE TABLE IF NOT EXISTS eventos_calendario ("
        " id TEXT PRIMARY KEY, robot TEXT NOT NULL REFERENCES robots(id), prov TEXT NOT NULL,"
        " email TEXT NOT NULL, titulo TEXT NOT NULL, inicio INTEGER NOT NULL, fin INTEGER NOT NULL)",
        "CREATE INDEX IF NOT EXISTS eventos_calendario_robot ON eventos_calendario(robot)",
        "CREATE TABLE IF NOT EXISTS estados_calendario ("
        " hash BLOB PRIMARY KEY, robot TEXT NOT NULL, prov TEXT NOT NULL, vence INTEGER NOT NULL)",
        "CREATE TABLE IF NOT EXISTS store_quitados (robot TEXT PRIMARY KEY REFERENCES robots(id), lista TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS notif_apps (robot TEXT PRIMARY KEY REFERENCES robots(id), lista TEXT NOT NULL)",
    };
    // One statement per exec(), as the SQLite driver takes no more. The first failure stops the
    // loop, and tables already created stay.
    for (const char *sql : sentencias) {
        if (!q.exec(QString::fromLatin1(sql))) {
            if (error)
                *error = q.lastError().text();
            return false;
        }
    }
    return true;
}

// A failed query gives an empty list, the same as a robot with no accounts.
QStringList AlmacenIntegraciones::cuentas(const QString &robot, const QString &prov) const
{
    QSqlQuery q = consulta(m_almacen);
    const bool ok = prov.isEmpty()
        ? ejecutar(q, QStringLiteral("SELECT email FROM cuentas_calendario WHERE robot = ? ORDER BY orden"), {robot},
                   m_error)
        : ejecutar(q,
                   QStringLiteral("SELECT email FROM cuentas_calendario WHERE robot = ? AND prov = ? ORDER BY orden"),
                   {robot, prov}, m_error);
    QStringList r;
    while (ok && q.next()) {
        // One address may be linked with both providers and so have two rows. Without a provider
        // filter, rows a (google), b (ms), a (ms) give a, b: the oldest position is kept.
        if (!r.contains(q.value(0).toString()))
            r << q.value(0).toString();
    }
    return r;
}

bool AlmacenIntegraciones::vincular(const QString &robot, const QString &prov, const QString &email, qint64 ahoraMs,
                                    bool muestras)
{
    QSqlQuery q = consulta(m_almacen);
    if (!ejecutar(q, QStringLiteral("INSERT OR IGNORE INTO cuentas_calendario(robot, prov, email) VALUES(?, ?, ?)"),
                  {robot, prov, email}, m_error))
        return false;
    // OR IGNORE turns a repeated robot, provider and address into zero affected rows. That still
    // counts as success, but stops here so the sample events are not added twice.
    if (q.numRowsAffected() == 0 || !muestras)
        return true;
    // Two sample events, tomorrow morning and the day after, so the agenda shows the link.
    constexpr qint64 kHora = 3'600'000;
    // The next UTC midnight: integer division drops the time of day. With ahoraMs = 100,000,000 it
    // gives (1 + 1) days = 172,800,000. From there +14 h is 14:00 UTC on that day and +41 h is
    // 17:00 UTC on the following one.
    const qint64 base = (ahoraMs / (24 * kHora) + 1) * 24 * kHora;
    return agregarEvento(robot, prov, email, QStringLiteral("Reunión de equipo"), base + 14 * kHora, base + 15 * kHora)
        && agregarEvento(robot, prov, email, QStringLiteral("Almuerzo"), base + 41 * kHora, base + 42 * kHora);
}

// Each call makes a new id, so the same event added twice is stored twice. The address is what
// ties the event to its account: desvincular() finds the events by robot and address.
bool AlmacenIntegraciones::agregarEvento(const QString &robot, const QString &prov, const QString &email,
                                         const QString &titulo, qint64 inicioMs, qint64 finMs)
{
    QSqlQuery q = consulta(m_almacen);
    return ejecutar(q,
                    QStringLiteral("INSERT INTO eventos_calendario(id, robot, prov, email, titulo, inicio, fin)"
                                   " VALUES(?, ?, ?, ?, ?, ?, ?)"),
                    {QUuid::createUuid().toString(QUuid::WithoutBraces), robot, prov, email, titulo, inicioMs, finMs},
                    m_error);
}

// Both deletes share a transaction, so an account never goes while its events stay. Neither names
// the provider, so an address linked with both is removed from both.
std::optional<bool> AlmacenIntegraciones::desvincular(const QString &robot, const QString &email)
{
    if (!m_almacen.empezar())
        return std::nullopt;
    QSqlQuery q = consulta(m_almacen);
    if (!ejecutar(q, QStringLiteral("DELETE FROM cuentas_calendario WHERE robot = ? AND email = ?"), {robot, email},
                  m_error)) {
        m_almacen.deshacer();
        return std::nullopt;
    }
    // Read before q runs the next statement, which replaces the count. Zero is no error: the
    // transaction still commits and the answer is false.
    const bool estaba = q.numRowsAffected() > 0;
    if (!ejecutar(q, QStringLiteral("DELETE FROM eventos_calendario WHERE robot = ? AND email = ?"), {robot, email},
                  m_error)
        || !m_almacen.confirmar()) {
        m_almacen.deshacer();
        return std::nullopt;
    }
    return estaba;
}

// Selects by robot alone, across providers and addresses. A failed query gives an empty array,
// like an empty agenda.
QJsonArray AlmacenIntegraciones::eventos(const QString &robot) const
{
    QSqlQuery q = consulta(m_almacen);
    QJsonArray r;
    if (!ejecutar(q,
                  QStringLiteral("SELECT id, titulo, inicio, fin, prov FROM eventos_calendario WHERE robot = ?"
                                 " ORDER BY inicio"),
                  {robot}, m_error))
        return r;
    while (q.next())
        r.append(QJsonObject{{QStringLiteral("id"), q.value(0).toString()},
                             {QStringLiteral("title"), q.value(1).toString()},
                             {QStringLiteral("startMs"), q.value(2).toLongLong()},
                             {QStringLiteral("endMs"), q.value(3).toLongLong()},
                             {QStringLiteral("allDay"), false},
                             {QStringLiteral("prov"), q.value(4).toString()}});
    return r;
}

// A plain INSERT on the primary key: a digest already present makes this fail instead of
// overwriting the earlier authorisation.
bool AlmacenIntegraciones::guardarEstado(const QByteArray &hash, const Estado &e)
{
    QSqlQuery q = consulta(m_almacen);
    return ejecutar(q, QStringLiteral("INSERT INTO estados_calendario(hash, robot, prov, vence) VALUES(?, ?, ?, ?)"),
                    {hash, e.robot, e.prov, e.vence}, m_error);
}

// Only looks, so the row remains for a later tomarEstado(). Expired rows are returned too; the
// caller must compare "vence" with the clock.
std::optional<AlmacenIntegraciones::Estado> AlmacenIntegraciones::estado(const QByteArray &hash) const
{
    QSqlQuery q = consulta(m_almacen);
    if (!ejecutar(q, QStringLiteral("SELECT robot, prov, vence FROM estados_calendario WHERE hash = ?"), {hash},
                  m_error)
        || !q.next())
        return std::nullopt;
    return Estado{q.value(0).toString(), q.value(1).toString(), q.value(2).toLongLong()};
}

std::optional<AlmacenIntegraciones::Estado> AlmacenIntegraciones::tomarEstado(const QByteArray &hash)
{
    // Read first, because the DELETE below reports only a row count and the contents would be
    // lost.
    auto e = estado(hash);
    if (!e)
        return std::nullopt;
    QSqlQuery q = consulta(m_almacen);
    // Whoever deletes the row owns the state; a second taker finds nothing to delete.
    if (!ejecutar(q, QStringLiteral("DELETE FROM estados_calendario WHERE hash = ?"), {hash}, m_error)
        || q.numRowsAffected() != 1)
        return std::nullopt;
    return e;
}

// A state expiring at 1600 is already deleted when the clock reads 1600, the same boundary the
// authorisation pages apply.
void AlmacenIntegraciones::olvidarVencidos(qint64 ahora)
{
    QSqlQuery q = consulta(m_almacen);
    (void)ejecutar(q, QStringLiteral("DELETE FROM estados_calendario WHERE vence <= ?"), {ahora}, m_error);
}

// None means an unknown table, a failed query or no row for the robot. A saved empty list comes
// back as an empty list, and sembrarDemo() relies on that difference.
std::optional<QStringList> AlmacenIntegraciones::lista(const QString &tabla, const QString &robot) const
{
    if (!tablaDeLista(tabla))
        return std::nullopt;
    QSqlQuery q = consulta(m_almacen);
    if (!ejecutar(q, QStringLiteral("SELECT lista FROM %1 WHERE robot = ?").arg(tabla), {robot}, m_error) || !q.next())
        return std::nullopt;
    QStringList r;
    // Text that does not parse as a JSON array yields an empty array here, hence an empty list and
    // not none.
    const QJsonArray a = QJsonDocument::fromJson(q.value(0).toByteArray()).array();
    for (const QJsonValue v : a) {
        if (v.isString())
            r << v.toString();
    }
    return r;
}

// Replaces the robot's whole list, since "robot" is the primary key; to change one entry, read the
// list, edit it and save it back.
bool AlmacenIntegraciones::guardarLista(const QString &tabla, const QString &robot, const QStringList &lista)
{
    if (!tablaDeLista(tabla))
        return false;
    const QByteArray json = QJsonDocument(QJsonArray::fromStringList(lista)).toJson(QJsonDocument::Compact);
    QSqlQuery q = consulta(m_almacen);
    // The JSON is bound as a QString so that SQLite stores text; a QByteArray would be stored as a
    // blob.
    return ejecutar(q, QStringLiteral("INSERT OR REPLACE INTO %1(robot, lista) VALUES(?, ?)").arg(tabla),
                    {robot, QString::fromUtf8(json)}, m_error);
}
