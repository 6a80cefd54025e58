/*
 * Logs image requests in the database, one row per call with sizes and times but no prompt text,
 * and reads their status codes back in insertion order.
 */
#include "almacen/almacen.h"

#include "almacen/consulta.h"

#include <QSqlDatabase>

bool Almacen::anotarImagen(qint64 cuando, int estado, qint64 largoPrompt, qint64 bytes, qint64 ms)
{
    QSqlQuery q(QSqlDatabase::database(m_conexion));
    return ejecutar(
        q, QStringLiteral("INSERT INTO imagenes(cuando, estado, largo_prompt, bytes, ms) VALUES(?, ?, ?, ?, ?)"),
        {cuando, estado, largoPrompt, bytes, ms}, m_error);
}

QList<int> Almacen::estadosImagen() const
{
    QList<int> r;
    QSqlQuery q(QSqlDatabase::database(m_conexion));
    // A failed query returns an empty list, just like an empty log; m_error tells them apart.
    if (!ejecutar(q, QStringLiteral("SELECT estado FROM imagenes ORDER BY rowid"), {}, m_error))
        return r;
    while (q.next())
        r << q.value(0).toInt();
    return r;
}
