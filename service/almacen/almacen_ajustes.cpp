/*
 * Reads and writes the settings kept per robot: place, topics, child mode, group and notice time.
 * Each setting has its own table keyed by robot, so saving one leaves the others alone and saving
 * again overwrites. Getters fall back to a default both when no row exists and when the query
 * fails, so a caller cannot tell the two apart from the result.
 */
#include "almacen.h"

#include "consulta.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QUuid>

Almacen::Config Almacen::config(const QString &robot) const
{
    Config c;
    QSqlQuery q(QSqlDatabase::database(m_conexion));
    if (ejecutar(q, QStringLiteral("SELECT city, country FROM config WHERE robot = ?"), {robot}, m_error) && q.next()) {
        c.city = q.value(0).toString();
        c.country = q.value(1).toString();
    }
    return c;
}

// The upsert matters when `city` is absent: INSERT OR REPLACE would delete the row first and lose
// the stored city. A city that is present but empty does overwrite it.
bool Almacen::guardarConfig(const QString &robot, const QString &country, const std::optional<QString> &city)
{
    QSqlQuery q(QSqlDatabase::database(m_conexion));
    if (!city)
        return ejecutar(q,
                        QStringLiteral("INSERT INTO config(robot, country) VALUES(?, ?)"
                                       " ON CONFLICT(robot) DO UPDATE SET country = excluded.country"),
                        {robot, country}, m_error);
    return ejecutar(q,
                    QStringLiteral("INSERT INTO config(robot, city, country) VALUES(?, ?, ?)"
                                   " ON CONFLICT(robot) DO UPDATE SET city = excluded.city,"
                                   " country = excluded.country"),
                    {robot, *city, country}, m_error);
}

QStringList Almacen::temas(const QString &robot) const
{
    QSqlQuery q(QSqlDatabase::database(m_conexion));
    // The default topics apply only without a row. A stored "[]" comes back empty, so a robot
    // whose topics were all removed does not regain them.
    if (!ejecutar(q, QStringLiteral("SELECT lista FROM temas WHERE robot = ?"), {robot}, m_error) || !q.next())
        return {QStringLiteral("news"), QStringLiteral("clima")};
    QStringList temas;
    // Text that is not a JSON array yields an empty list, not the defaults, and entries that are
    // not strings are skipped.
    const QJsonArray lista = QJsonDocument::fromJson(q.value(0).toByteArray()).array();
    for (const QJsonValue v : lista) {
        if (v.isString())
            temas << v.toString();
    }
    return temas;
}

bool Almacen::guardarTemas(const QString &robot, const QStringList &temas)
{
    const QByteArray lista = QJsonDocument(QJsonArray::fromStringList(temas)).toJson(QJsonDocument::Compact);
    QSqlQuery q(QSqlDatabase::database(m_conexion));
    return ejecutar(q, QStringLiteral("INSERT OR REPLACE INTO temas(robot, lista) VALUES(?, ?)"),
                    {robot, QString::fromUtf8(lista)}, m_error);
}

Almacen::ModoNino Almacen::modoNino(const QString &robot) const
{
    ModoNino m;
    QSqlQuery q(QSqlDatabase::database(m_conexion));
    if (ejecutar(q, QStringLiteral("SELECT activo, nombre, edad FROM nino WHERE robot = ?"), {robot}, m_error)
        && q.next())
        m = {q.value(0).toBool(), q.value(1).toString(), q.value(2).toInt()};
    return m;
}

// The whole row is replaced, so name and age must be passed even when only switching the mode off.
bool Almacen::guardarModoNino(const QString &robot, const ModoNino &m)
{
    QSqlQuery q(QSqlDatabase::database(m_conexion));
    return ejecutar(q,
                    QStringLiteral("INSERT OR REPLACE INTO nino(robot, activo, nombre, edad)"
                                   " VALUES(?, ?, ?, ?)"),
                    {robot, m.activo ? 1 : 0, m.nombre, m.edad}, m_error);
}

// A fresh UUID names the group, and the transaction moves all the robots or none. Since a robot
// has one row, joining takes it out of its old group, whose other members stay together: with A, B
// and C grouped, saving A and D leaves B with C. It must not be called inside an open transaction,
// as `empezar` would fail.
bool Almacen::guardarGrupo(const QStringList &robots)
{
    const QString grupo = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!empezar())
        return false;
    for (const QString &robot : robots) {
        QSqlQuery q(QSqlDatabase::database(m_conexion));
        if (!ejecutar(q, QStringLiteral("INSERT OR REPLACE INTO grupos(robot, grupo) VALUES(?, ?)"), {robot, grupo},
                      m_error)) {
            deshacer();
            return false;
        }
    }
    return confirmar();
}

QStringList Almacen::grupo(const QString &robot) const
{
    QSqlQuery q(QSqlDatabase::database(m_conexion));
    QStringList robots;
    // For a robot without a group the subquery is NULL, and comparing with NULL matches no row,
    // hence the empty list.
    if (!ejecutar(q,
                  QStringLiteral("SELECT robot FROM grupos WHERE grupo ="
                                 " (SELECT grupo FROM grupos WHERE robot = ?) ORDER BY robot"),
                  {robot}, m_error))
        return robots;
    while (q.next())
        robots << q.value(0).toString();
    return robots;
}

// The default stands in only for a missing row or a failed query; a stored 0 is returned as 0.
int Almacen::avisoMin(const QString &robot) const
{
    QSqlQuery q(QSqlDatabase::database(m_conexion));
    if (!ejecutar(q, QStringLiteral("SELECT minutos FROM avisos WHERE robot = ?"), {robot}, m_error) || !q.next())
        return kAvisoMinDefecto;
    return q.value(0).toInt();
}

bool Almacen::guardarAvisoMin(const QString &robot, int minutos)
{
    QSqlQuery q(QSqlDatabase::database(m_conexion));
    return ejecutar(q, QStringLiteral("INSERT OR REPLACE INTO avisos(robot, minutos) VALUES(?, ?)"), {robot, minutos},
                    m_error);
}
