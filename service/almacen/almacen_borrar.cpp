/*
 * Keeps the things a robot can offer for deletion in por_borrar and deletes the chosen ones.
 * sembrarPorBorrar() fills an empty list from demo(), porBorrar() reads it back by orden, and the
 * ids picked from it go to borrarElegidos(). That step also hands the ids to
 * borrarMovimientosElegidos() within one transaction, so a single count covers both deletions.
 */
#include "almacen.h"

#include "consulta.h"
#include "finanzas/almacen_finanzas.h"

#include <QSqlDatabase>

namespace {

QString texto(const char *t) { return QString::fromUtf8(t); }

// A few things of each kind, so that "elegir_borrar" has something real to delete.
const QList<Almacen::PorBorrar> &demo()
{
    static const QList<Almacen::PorBorrar> lista{
        {texto("fin-cafe"), texto("fin"), texto("Café con Ana · $4.500"), texto("Ayer")},
        {texto("fin-taxi"), texto("fin"), texto("Taxi al centro · $12.000"), texto("Lunes")},
        {texto("rec-dentista"), texto("recordatorio"), texto("Llamar al dentista"), texto("Mañana 09:00")},
        {texto("correo-paquete"), texto("correo"), texto("Aviso del paquete de la tienda"), texto("Hace 3 días")},
    };
    return lista;
}

} // namespace

QList<Almacen::PorBorrar> Almacen::porBorrar(const QString &robot) const
{
    QList<PorBorrar> r;
    QSqlQuery q(QSqlDatabase::database(m_conexion));
    // A failed query gives the same empty list as a robot with no rows; the reason is in m_error.
    if (!ejecutar(q,
                  QStringLiteral("SELECT id, dom, label, cuando FROM por_borrar"
                                 " WHERE robot = ? ORDER BY orden"),
                  {robot}, m_error))
        return r;
    // Columns are read by position, so the SELECT and the members of PorBorrar must keep the same
    // order.
    while (q.next())
        r.append({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString()});
    return r;
}

bool Almacen::sembrarPorBorrar(const QString &robot)
{
    // One remaining row is enough to skip the refill.
    if (!porBorrar(robot).isEmpty())
        return true;
    int orden = 0;
    for (const PorBorrar &p : demo()) {
        QSqlQuery q(QSqlDatabase::database(m_conexion));
        if (!ejecutar(q,
                      QStringLiteral("INSERT OR IGNORE INTO por_borrar"
                                     "(robot, id, dom, label, cuando, orden)"
                                     " VALUES(?, ?, ?, ?, ?, ?)"),
                      {robot, p.id, p.dom, p.label, p.cuando, orden++}, m_error))
            return false;
    }
    return true;
}

std::optional<int> Almacen::borrarElegidos(const QString &robot, const QStringList &ids)
{
    if (!empezar())
        return std::nullopt;
    int borrados = 0;
    for (const QString &id : ids) {
        QSqlQuery q(QSqlDatabase::database(m_conexion));
        if (!ejecutar(q, QStringLiteral("DELETE FROM por_borrar WHERE robot = ? AND id = ?"), {robot, id}, m_error)) {
            // Also brings back the rows deleted for earlier ids.
            deshacer();
            return std::nullopt;
        }
        // A repeated or unknown id adds 0: for a, a, b with b absent, the sum is 1.
        borrados += q.numRowsAffected();
    }
    const auto movimientos = borrarMovimientosElegidos(m_conexion, robot, ids, m_error);
    if (!movimientos) {
        deshacer();
        return std::nullopt;
    }
    borrados += *movimientos;
    if (!confirmar())
        return std::nullopt;
    return borrados;
}
