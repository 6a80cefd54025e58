/*
 * Stores the times of a robot's attempts, separated by tipo, so that a caller can count those
 * inside a time window. anotarIntento() prunes and adds, intentos() reads from a given time on,
 * and olvidarIntentos() clears one tipo.
 */
#include "almacen.h"

#include "consulta.h"

#include <QSqlDatabase>

bool Almacen::anotarIntento(const QString &robot, const QString &tipo, qint64 cuando, qint64 olvidarAntes)
{
    // Old rows are dropped as new ones come, so the table stays as small as the windows.
    QSqlQuery q(QSqlDatabase::database(m_conexion));
    // The limit itself survives: with olvidarAntes 100, a row at 99 goes and one at 100 stays. If
    // the DELETE fails, && skips the INSERT and the attempt is not recorded.
    return ejecutar(q, QStringLiteral("DELETE FROM intentos WHERE robot = ? AND tipo = ? AND cuando < ?"),
                    {robot, tipo, olvidarAntes}, m_error)
        && ejecutar(q, QStringLiteral("INSERT INTO intentos(robot, tipo, cuando) VALUES(?, ?, ?)"),
                    {robot, tipo, cuando}, m_error);
}

QList<qint64> Almacen::intentos(const QString &robot, const QString &tipo, qint64 desde) const
{
    QList<qint64> r;
    QSqlQuery q(QSqlDatabase::database(m_conexion));
    // The lower bound is inclusive and the oldest time comes first. A failed query also returns an
    // empty list, with the reason in m_error.
    if (!ejecutar(q,
                  QStringLiteral("SELECT cuando FROM intentos WHERE robot = ? AND tipo = ? AND cuando >= ?"
                                 " ORDER BY cuando"),
                  {robot, tipo, desde}, m_error))
        return r;
    while (q.next())
        r << q.value(0).toLongLong();
    return r;
}

bool Almacen::olvidarIntentos(const QString &robot, const QString &tipo)
{
    QSqlQuery q(QSqlDatabase::database(m_conexion));
    return ejecutar(q, QStringLiteral("DELETE FROM intentos WHERE robot = ? AND tipo = ?"), {robot, tipo}, m_error);
}
