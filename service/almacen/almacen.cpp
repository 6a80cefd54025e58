/*
 * Opens the SQLite file, creates its tables and runs the queries for robots, owners, codes, tokens
 * and names. An object owns one named Qt connection: `abrir` registers it, the queries look it up
 * by name, and the destructor removes it, so `abrir` must succeed before anything else is called.
 * Queries go through `ejecutar` with their values in a list and `m_error` to receive the failure
 * text, which is why that member is mutable. The per-robot tables refer to `robots`, so
 * `agregarRobot` has to come before any other row for that robot.
 */
#include "almacen.h"

#include "consulta.h"
#include "finanzas/almacen_finanzas.h"

#include <QFile>
#include <QSqlDatabase>
#include <QUuid>

// Only the name is chosen here; no connection exists under it until `abrir` adds one.
Almacen::Almacen()
    // Tests open several stores in one process; each needs its own connection.
    : m_conexion(QStringLiteral("almacen-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{}

// The inner block makes `db` go out of scope before removeDatabase(), because Qt requires that no
// copy of the connection is in use by then. Copies handed out by `db()` must be gone as well.
Almacen::~Almacen()
{
    {
        // Passing false keeps Qt from opening the connection just to close it; if `abrir` was
        // never called, the handle is invalid and nothing is closed.
        QSqlDatabase db = QSqlDatabase::database(m_conexion, false);
        if (db.isValid())
            db.close();
    }
    if (QSqlDatabase::contains(m_conexion))
        QSqlDatabase::removeDatabase(m_conexion);
}

bool Almacen::abrir(const QString &ruta, QString *error)
{
    // The file holds PIN hashes and e-mails: the user's alone whatever the umask, before
    // SQLite writes anything (its -wal and -shm files copy these permissions).
    const auto soloDueno = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile archivo(ruta);
    // NewOnly makes the open fail when the file exists, so an existing database is not truncated
    // and only has its permissions set again. A new file stays empty, which SQLite accepts as a
    // fresh database.
    if (archivo.open(QIODevice::WriteOnly | QIODevice::NewOnly, soloDueno))
        archivo.close();
    else
        archivo.setPermissions(soloDueno);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_conexion);
    db.setDatabaseName(ruta);
    bool ok = db.open();
    if (!ok)
        m_error = db.lastError().text();
    else
        ok = crearEsquema();
    // `error` is optional; the same text stays available through `ultimoError()`.
    if (!ok && error)
        *error = m_error;
    return ok;
}

bool Almacen::crearEsquema()
{
    QSqlQuery q(QSqlDatabase::database(m_conexion));
    // These run at every opening, so each must be harmless to repeat. Foreign keys and the sync
    // level are settings of the connection, not of the file, and would be lost if run only at
    // creation. A new table added here also reaches existing files, but IF NOT EXISTS leaves a
    // table that is already there as it is, so editing its columns here does not change it.
    const char *sentencias[] = {
        "PRAGMA foreign_keys = ON",
        // WAL with NORMAL sync: a crash can lose the last write but never corrupts the
        // file, and each request no longer waits for a full disk flush.
        "PRAGMA journal_mode = WAL",
        "PRAGMA synchronous = NORMAL",
        "CREATE TABLE IF NOT EXISTS robots ("
        " id TEXT PRIMARY KEY, nombre TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS duenos ("
        " robot TEXT PRIMARY KEY REFERENCES robots(id),"
        " pin_hash TEXT NOT NULL, email TEXT NOT NULL,"
        " intentos_fallidos INTEGER NOT NULL DEFAULT 0,"
        " bloqueado_hasta INTEGER NOT NULL DEFAULT 0)",
        "CREATE TABLE IF NOT EXISTS codigos ("
        " robot TEXT PRIMARY KEY REFERENCES robots(id),"
        " hash TEXT NOT NULL, vence INTEGER NOT NULL, quedan INTEGER NOT NULL)",
        "CREATE TABLE IF NOT EXISTS tokens ("
        " hash BLOB PRIMARY KEY, robot TEXT NOT NULL REFERENCES robots(id),"
        " telefono TEXT NOT NULL, creado INTEGER NOT NULL)",
        "CREATE INDEX IF NOT EXISTS tokens_robot ON tokens(robot)",
        "CREATE TABLE IF NOT EXISTS intentos ("
        " robot TEXT NOT NULL REFERENCES robots(id), tipo TEXT NOT NULL, cuando INTEGER NOT NULL)",
        "CREATE INDEX IF NOT EXISTS intentos_robot ON intentos(robot, tipo)",
        "CREATE TABLE IF NOT EXISTS config ("
        " robot TEXT PRIMARY KEY REFERENCES robots(id),"
        " city TEXT NOT NULL DEFAULT '', country TEXT NOT NULL DEFAULT 'colombia')",
        "CREATE TABLE IF NOT EXISTS nombres_dueno ("
        " robot TEXT PRIMARY KEY REFERENCES robots(id), nombre TEXT NOT NULL)",
        // A JSON list of topic names, so adding a topic needs no schema change.
        "CREATE TABLE IF NOT EXISTS temas ("
        " robot TEXT PRIMARY KEY REFERENCES robots(id), lista TEXT NOT NULL)",
        "CREATE TABLE IF NOT EXISTS nino ("
        " robot TEXT PRIMARY KEY REFERENCES robots(id), activo INTEGER NOT NULL,"
        " nombre TEXT NOT NULL, edad INTEGER NOT NULL)",
        "CREATE TABLE IF NOT EXISTS grupos ("
        " robot TEXT PRIMARY KEY REFERENCES robots(id), grupo TEXT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS grupos_grupo ON grupos(grupo)",
        "CREATE TABLE IF NOT EXISTS avisos ("
        " robot TEXT PRIMARY KEY REFERENCES robots(id), minutos INTEGER NOT NULL)",
        "CREATE TABLE IF NOT EXISTS por_borrar ("
        " robot TEXT NOT NULL REFERENCES robots(id), id TEXT NOT NULL, dom TEXT NOT NULL,"
        " label TEXT NOT NULL, cuando TEXT NOT NULL, orden INTEGER NOT NULL,"
        " PRIMARY KEY(robot, id))",
        "CREATE TABLE IF NOT EXISTS imagenes ("
        " cuando INTEGER NOT NULL, estado INTEGER NOT NULL, largo_prompt INTEGER NOT NULL,"
        " bytes INTEGER NOT NULL, ms INTEGER NOT NULL)",
    };
    // The first failure stops the loop. The statements before it stay applied, as no transaction
    // surrounds them, and the next opening repeats them without effect.
    for (const char *sql : sentencias) {
        if (!q.exec(QString::fromLatin1(sql))) {
            m_error = q.lastError().text();
            return false;
        }
    }
    return crearEsquemaFinanzas(m_conexion, m_error);
}

// An id already present is skipped and its old name kept, so true means that the statement ran,
// not that a row was added.
bool Almacen::agregarRobot(const QString &id, const QString &nombre)
{
    QSqlQuery q(QSqlDatabase::database(m_conexion));
    return ejecutar(q, QStringLiteral("INSERT OR IGNORE INTO robots(id, nombre) VALUES(?, ?)"), {id, nombre}, m_error);
}

// False covers both an unknown robot and a failed query.
bool Almacen::existeRobot(const QString &id) const
{
    QSqlQuery q(QSqlDatabase::database(m_conexion));
    return ejecutar(q, QStringLiteral("SELECT 1 FROM robots WHERE id = ?"), {id}, m_error) && q.next();
}

QStringList Almacen::robotsQueTerminanEn(const QString &sufijo) const
{
    // substr() rather than LIKE: the suffix is compared literally, so no character in it
    // can act as a wildcard.
    QSqlQuery q(QSqlDatabase::database(m_conexion));
    QStringList ids;
    // The suffix is bound twice, once for its length and once for the comparison. With "4F2A" the
    // test reads substr(id, -4) = '4F2A', and it is case-sensitive.
    if (!ejecutar(q, QStringLiteral("SELECT id FROM robots WHERE substr(id, -length(?)) = ?"), {sufijo, sufijo},
                  m_error))
        return ids;
    while (q.next())
        ids << q.value(0).toString();
    return ids;
}

// None means either no owner or a failed query, so it does not prove that the robot is free; the
// insert in `crearDueno` settles that.
std::optional<Almacen::Dueno> Almacen::dueno(const QString &robot) const
{
    QSqlQuery q(QSqlDatabase::database(m_conexion));
    if (!ejecutar(q,
                  QStringLiteral("SELECT pin_hash, email, intentos_fallidos, bloqueado_hasta"
                                 " FROM duenos WHERE robot = ?"),
                  {robot}, m_error)
        || !q.next())
        return std::nullopt;
    return Dueno{q.value(0).toString(), q.value(1).toString(), q.value(2).toInt(), q.value(3).toLongLong()};
}

// A plain INSERT lets the primary key on `robot` refuse a second owner. OR REPLACE would silently
// hand the robot over.
bool Almacen::crearDueno(const QString &robot, const Dueno &d)
{
    QSqlQuery q(QSqlDatabase::database(m_conexion));
    return ejecutar(q,
                    QStringLiteral("INSERT INTO duenos(robot, pin_hash, email, intentos_fallidos,"
                                   " bloqueado_hasta) VALUES(?, ?, ?, ?, ?)"),
                    {robot, d.pinHash, d.email, d.intentosFallidos, d.bloqueadoHasta}, m_error);
}

// Writes all four columns, so start from the record `dueno` returned: a fresh Dueno would reset
// the failure count and the lock to 0. With no owner stored, the UPDATE matches no row and creates
// none.
bool Almacen::actualizarDueno(const QString &robot, const Dueno &d)
{
    QSqlQuery q(QSqlDatabase::database(m_conexion));
    return ejecutar(q,
                    QStringLiteral("UPDATE duenos SET pin_hash = ?, email = ?,"
                                   " intentos_fallidos = ?, bloqueado_hasta = ? WHERE robot = ?"),
                    {d.pinHash, d.email, d.intentosFallidos, d.bloqueadoHasta, robot}, m_error);
}

// The row is returned as stored; `vence` and `quedan` are not checked here, which leaves expiry
// and remaining tries to the caller.
std::optional<Almacen::Codigo> Almacen::codigo(const QString &robot) const
{
    QSqlQuery q(QSqlDatabase::database(m_conexion));
    if (!ejecutar(q, QStringLiteral("SELECT hash, vence, quedan FROM codigos WHERE robot = ?"), {robot}, m_error)
        || !q.next())
        return std::nullopt;
    return Codigo{q.value(0).toString(), q.value(1).toLongLong(), q.value(2).toInt()};
}

// The robot is the key, so a new code replaces the previous one together with its expiry and
// remaining tries.
bool Almacen::guardarCodigo(const QString &robot, const Codigo &c)
{
    QSqlQuery q(QSqlDatabase::database(m_conexion));
    return ejecutar(q,
                    QStringLiteral("INSERT OR REPLACE INTO codigos(robot, hash, vence, quedan)"
                                   " VALUES(?, ?, ?, ?)"),
                    {robot, c.hash, c.vence, c.quedan}, m_error);
}

bool Almacen::borrarCodigo(const QString &robot)
{
    QSqlQuery q(QSqlDatabase::database(m_conexion));
    return ejecutar(q, QStringLiteral("DELETE FROM codigos WHERE robot = ?"), {robot}, m_error);
}

// The hash is the primary key, so storing the same one twice fails instead of moving the token to
// another robot.
bool Almacen::guardarToken(const QByteArray &hash, const QString &robot, const QString &telefono, qint64 creado)
{
    QSqlQuery q(QSqlDatabase::database(m_conexion));
    return ejecutar(q,
                    QStringLiteral("INSERT INTO tokens(hash, robot, telefono, creado)"
                                   " VALUES(?, ?, ?, ?)"),
                    // A client that sends no label gets an empty one, not NULL.
                    {hash, robot, telefono.isNull() ? QStringLiteral("") : telefono, creado}, m_error);
}

// Revoking deletes the rows, so `tokenVivo` answers false for all of the robot's tokens from then
// on.
bool Almacen::revocarTokens(const QString &robot)
{
    QSqlQuery q(QSqlDatabase::database(m_conexion));
    return ejecutar(q, QStringLiteral("DELETE FROM tokens WHERE robot = ?"), {robot}, m_error);
}

// Hash and robot must match the same row: a token issued for one robot is not live for another. A
// failed query also answers false.
bool Almacen::tokenVivo(const QByteArray &hash, const QString &robot) const
{
    QSqlQuery q(QSqlDatabase::database(m_conexion));
    return ejecutar(q, QStringLiteral("SELECT 1 FROM tokens WHERE hash = ? AND robot = ?"), {hash, robot}, m_error)
        && q.next();
}

// A live token with an empty label gives an empty string, which is different from none.
std::optional<QString> Almacen::telefonoDeToken(const QByteArray &hash, const QString &robot) const
{
    QSqlQuery q(QSqlDatabase::database(m_conexion));
    if (!ejecutar(q, QStringLiteral("SELECT telefono FROM tokens WHERE hash = ? AND robot = ?"), {hash, robot}, m_error)
        || !q.next())
        return std::nullopt;
    return q.value(0).toString();
}

// SQLite does not nest transactions, so a second `empezar` before `confirmar` or `deshacer` fails.
// Writes made through this object in between belong to the transaction, since they share the
// connection. These three calls leave `m_error` untouched.
bool Almacen::empezar() { return QSqlDatabase::database(m_conexion).transaction(); }

bool Almacen::confirmar() { return QSqlDatabase::database(m_conexion).commit(); }

void Almacen::deshacer() { QSqlDatabase::database(m_conexion).rollback(); }

// An empty result means an unknown robot, an empty name or a failed query.
QString Almacen::nombreRobot(const QString &id) const
{
    QSqlQuery q(QSqlDatabase::database(m_conexion));
    if (!ejecutar(q, QStringLiteral("SELECT nombre FROM robots WHERE id = ?"), {id}, m_error) || !q.next())
        return {};
    return q.value(0).toString();
}

QString Almacen::nombreDueno(const QString &robot) const
{
    QSqlQuery q(QSqlDatabase::database(m_conexion));
    if (!ejecutar(q, QStringLiteral("SELECT nombre FROM nombres_dueno WHERE robot = ?"), {robot}, m_error) || !q.next())
        return {};
    return q.value(0).toString();
}

// Replaces any earlier name, as there is one row per robot.
bool Almacen::guardarNombreDueno(const QString &robot, const QString &nombre)
{
    QSqlQuery q(QSqlDatabase::database(m_conexion));
    return ejecutar(q,
                    QStringLiteral("INSERT OR REPLACE INTO nombres_dueno(robot, nombre)"
                                   " VALUES(?, ?)"),
                    {robot, nombre}, m_error);
}
