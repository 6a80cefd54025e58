/*
 * Keeps each robot's movements and finance settings in two SQL tables. The class's queries run on
 * Almacen's named connection through ejecutar, with values bound rather than pasted into the text,
 * and rows become MovFin through leer. Errors end up in m_error; editar and borrar clear it first,
 * so that afterwards an empty error with a false result means no row matched. The free functions
 * take the connection's name instead and report through their own `error`.
 */
#include "almacen_finanzas.h"

#include "almacen/almacen.h"
#include "almacen/consulta.h"

#include <QJsonDocument>
#include <QSqlDatabase>

namespace {

// leer reads these columns by position, so a change in their order or number must be made in both
// places.
const QString kColumnas = QStringLiteral("id, tipo, monto, categoria, descripcion, ts, fuente");

// A null QString binds as SQL NULL; an empty description is still a text.
QString texto(const QString &s) { return s.isNull() ? QStringLiteral("") : s; }

MovFin leer(const QSqlQuery &q)
{
    return {q.value(0).toLongLong(), q.value(1).toString(),   q.value(2).toLongLong(), q.value(3).toString(),
            q.value(4).toString(),   q.value(5).toLongLong(), q.value(6).toString()};
}

QList<MovFin> todos(QSqlQuery &q)
{
    QList<MovFin> r;
    while (q.next())
        r.append(leer(q));
    return r;
}

} // namespace

bool crearEsquemaFinanzas(const QString &conexion, QString &error)
{
    QSqlQuery q(QSqlDatabase::database(conexion));
    const char *sentencias[] = {
        "CREATE TABLE IF NOT EXISTS fin_movs ("
        " id INTEGER PRIMARY KEY AUTOINCREMENT, robot TEXT NOT NULL REFERENCES robots(id),"
        " tipo TEXT NOT NULL, monto INTEGER NOT NULL, categoria TEXT NOT NULL,"
        " descripcion TEXT NOT NULL, ts INTEGER NOT NULL, fuente TEXT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS fin_movs_robot_ts ON fin_movs(robot, ts)",
        // The settings as the JSON object the PC saved, validated before it is stored.
        "CREATE TABLE IF NOT EXISTS fin_config ("
        " robot TEXT PRIMARY KEY REFERENCES robots(id), json TEXT NOT NULL)",
    };
    // Every statement says IF NOT EXISTS, so running this on an existing database leaves its
    // tables as they are. The first failure stops the loop. The index on robot and ts fits the
    // range and newest-first queries below.
    for (const char *sql : sentencias) {
        if (!q.exec(QString::fromLatin1(sql))) {
            error = q.lastError().text();
            return false;
        }
    }
    return true;
}

QString idParaBorrar(qint64 id) { return QStringLiteral("fin-") + QString::number(id); }

std::optional<int> borrarMovimientosElegidos(const QString &conexion, const QString &robot, const QStringList &ids,
                                             QString &error)
{
    int borrados = 0;
    for (const QString &id : ids) {
        bool ok = false;
        // "fin-12" gives 12. Without the prefix `ok` stays false and the id is skipped, so the
        // list may also hold ids of other kinds.
        const qint64 n = id.startsWith(QLatin1String("fin-")) ? id.mid(4).toLongLong(&ok) : 0;
        if (!ok)
            continue;
        QSqlQuery q(QSqlDatabase::database(conexion));
        // Deletions made earlier in the loop are not undone here; the caller must roll back its
        // transaction when it gets no count.
        if (!ejecutar(q, QStringLiteral("DELETE FROM fin_movs WHERE robot = ? AND id = ?"), {robot, n}, error))
            return std::nullopt;
        // An unknown or repeated id affects no rows, so it does not raise the count.
        borrados += q.numRowsAffected();
    }
    return borrados;
}

AlmacenFinanzas::AlmacenFinanzas(Almacen &almacen) : m_almacen(almacen) {}

QList<MovFin> AlmacenFinanzas::movimientos(const QString &robot, qint64 desde, qint64 hasta) const
{
    QSqlQuery q(QSqlDatabase::database(m_almacen.conexion()));
    // The rows are read once in order, so the driver need not cache them. This has to be set
    // before the query runs.
    q.setForwardOnly(true);
    // The range leaves out `hasta`, so two adjoining periods can share a boundary without both
    // taking the same movement. The id settles the order of movements with equal ts, the later
    // insert first.
    if (!ejecutar(q,
                  QStringLiteral("SELECT %1 FROM fin_movs WHERE robot = ? AND ts >= ? AND ts < ?"
                                 " ORDER BY ts DESC, id DESC")
                      .arg(kColumnas),
                  {robot, desde, hasta}, m_error))
        return {};
    return todos(q);
}

QList<MovFin> AlmacenFinanzas::ultimos(const QString &robot, int n, bool soloGastos) const
{
    QSqlQuery q(QSqlDatabase::database(m_almacen.conexion()));
    q.setForwardOnly(true);
    // The filter is fixed text, so it can be joined to the SQL; the robot and the limit are still
    // bound.
    const QString filtro = soloGastos ? QStringLiteral(" AND tipo = 'gasto'") : QString();
    if (!ejecutar(q,
                  QStringLiteral("SELECT %1 FROM fin_movs WHERE robot = ?%2 ORDER BY ts DESC, id DESC LIMIT ?")
                      .arg(kColumnas, filtro),
                  {robot, n}, m_error))
        return {};
    return todos(q);
}

// m.id is ignored, because the table assigns the number. texto() turns a null description into an
// empty one, which the NOT NULL column requires.
std::optional<qint64> AlmacenFinanzas::agregar(const QString &robot, const MovFin &m)
{
    QSqlQuery q(QSqlDatabase::database(m_almacen.conexion()));
    if (!ejecutar(q,
                  QStringLiteral("INSERT INTO fin_movs(robot, tipo, monto, categoria, descripcion, ts, fuente)"
                                 " VALUES(?, ?, ?, ?, ?, ?, ?)"),
                  {robot, m.tipo, m.monto, m.categoria, texto(m.descripcion), m.ts, m.fuente}, m_error))
        return std::nullopt;
    return q.lastInsertId().toLongLong();
}

bool AlmacenFinanzas::agregarVarios(const QString &robot, const QList<MovFin> &movs)
{
    // The inserts share one transaction, so a failure at the third movement also takes back the
    // first two. An empty list just opens and confirms it.
    if (!m_almacen.empezar())
        return false;
    for (const MovFin &m : movs) {
        if (!agregar(robot, m)) {
            m_almacen.deshacer();
            return false;
        }
    }
    return m_almacen.confirmar();
}

// fuente is not among the updated columns, so an edited movement keeps the origin it was stored
// with.
bool AlmacenFinanzas::editar(const QString &robot, const MovFin &m)
{
    m_error.clear();
    QSqlQuery q(QSqlDatabase::database(m_almacen.conexion()));
    return ejecutar(q,
                    QStringLiteral("UPDATE fin_movs SET tipo = ?, monto = ?, categoria = ?, descripcion = ?, ts = ?"
                                   " WHERE robot = ? AND id = ?"),
                    {m.tipo, m.monto, m.categoria, texto(m.descripcion), m.ts, robot, m.id}, m_error)
        && q.numRowsAffected() == 1;
}

// Deleting the same id a second time returns false with an empty error, since the statement runs
// but finds no row.
bool AlmacenFinanzas::borrar(const QString &robot, qint64 id)
{
    m_error.clear();
    QSqlQuery q(QSqlDatabase::database(m_almacen.conexion()));
    return ejecutar(q, QStringLiteral("DELETE FROM fin_movs WHERE robot = ? AND id = ?"), {robot, id}, m_error)
        && q.numRowsAffected() == 1;
}

// One row is enough to answer, so the cost does not grow with the history.
bool AlmacenFinanzas::vacio(const QString &robot) const { return ultimos(robot, 1).isEmpty(); }

QJsonObject AlmacenFinanzas::config(const QString &robot) const
{
    QSqlQuery q(QSqlDatabase::database(m_almacen.conexion()));
    // A robot without settings has no row and gets {}, the same result as a failed query.
    if (!ejecutar(q, QStringLiteral("SELECT json FROM fin_config WHERE robot = ?"), {robot}, m_error) || !q.next())
        return {};
    return QJsonDocument::fromJson(q.value(0).toByteArray()).object();
}

bool AlmacenFinanzas::guardarConfig(const QString &robot, const QJsonObject &config)
{
    QSqlQuery q(QSqlDatabase::database(m_almacen.conexion()));
    // The whole row is replaced, not merged: a member missing from `config` is lost, so callers
    // must pass the complete settings.
    return ejecutar(q, QStringLiteral("INSERT OR REPLACE INTO fin_config(robot, json) VALUES(?, ?)"),
                    {robot, QString::fromUtf8(QJsonDocument(config).toJson(QJsonDocument::Compact))}, m_error);
}
