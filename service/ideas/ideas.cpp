/*
 * Keeps short notes per robot in an SQL table and serves listing, adding and deleting them. Each
 * request first passes AccesoRobot::admitir, which either gives the refusal to return or fills in
 * the robot's id; the queries then use that id, not the device text the client sent. Both crear
 * and other callers store through anotar, which does no access or length check of its own.
 */
#include "ideas.h"

#include "almacen/consulta.h"
#include "id_entero.h"

#include <QJsonArray>

namespace {
QString clave(const char *k) { return QString::fromLatin1(k); }
} // namespace

// Runs on every start; IF NOT EXISTS leaves an existing table and its notes alone. The index
// serves the listing, which filters by robot and sorts by time.
Ideas::Ideas(AccesoRobot &acceso) : m_acceso(acceso)
{
    QSqlQuery q(m_acceso.base());
    q.exec(clave("CREATE TABLE IF NOT EXISTS ideas ("
                 " id INTEGER PRIMARY KEY AUTOINCREMENT, robot TEXT NOT NULL REFERENCES robots(id),"
                 " texto TEXT NOT NULL, tema TEXT NOT NULL, fuente TEXT NOT NULL, creado INTEGER NOT NULL)"));
    q.exec(clave("CREATE INDEX IF NOT EXISTS ideas_robot ON ideas(robot, creado)"));
}

Respuesta Ideas::listar(const QString &device, const Cabeceras &cabeceras) const
{
    QString id;
    if (auto r = m_acceso.admitir(device, cabeceras, id))
        return *r;
    QSqlQuery q(m_acceso.base());
    QString error;
    // Times are whole numbers that can coincide, so the id breaks ties and the later insert comes
    // first.
    if (!ejecutar(q,
                  clave("SELECT id, texto, tema, fuente, creado FROM ideas WHERE robot = ?"
                        " ORDER BY creado DESC, id DESC"),
                  {id}, error))
        return fallo(500, "interno");
    QJsonArray notas;
    while (q.next())
        notas.append(QJsonObject{{clave("id"), q.value(0).toString()},
                                 {clave("texto"), q.value(1).toString()},
                                 {clave("tema"), q.value(2).toString()},
                                 {clave("fuente"), q.value(3).toString()},
                                 {clave("created_s"), q.value(4).toLongLong()}});
    return {200, QJsonObject{{clave("notas"), notas}}};
}

Respuesta Ideas::crear(const QJsonObject &cuerpo, const Cabeceras &cabeceras)
{
    QString id;
    if (auto r = m_acceso.admitir(cuerpo.value(clave("device")).toString(), cabeceras, id))
        return *r;
    // Trimmed before measuring, so a text of only spaces is refused and outer spaces do not count
    // towards the 2000 characters.
    const QString texto = cuerpo.value(clave("texto")).toString().trimmed();
    if (texto.isEmpty() || texto.size() > kMaxTexto)
        return fallo(400, "texto");
    if (!anotar(id, texto, {}, clave("pc"), 0))
        return fallo(500, "interno");
    // SQLite keeps the last row id per connection, so this has to use the same one as anotar, with
    // no other insert in between.
    QSqlQuery q(m_acceso.base());
    q.exec(clave("SELECT last_insert_rowid()"));
    return {200, QJsonObject{{clave("ok"), true}, {clave("id"), q.next() ? q.value(0).toString() : QString()}}};
}

Respuesta Ideas::borrar(const QJsonObject &cuerpo, const Cabeceras &cabeceras)
{
    QString id;
    if (auto r = m_acceso.admitir(cuerpo.value(clave("device")).toString(), cabeceras, id))
        return *r;
    const auto nota = idEntero(cuerpo.value(clave("id")));
    if (!nota)
        return fallo(400, "id");
    QSqlQuery q(m_acceso.base());
    QString error;
    // Matching the robot as well as the id keeps one robot from deleting another's note; such an
    // attempt removes no row and gets the same 404 as an id that does not exist.
    if (!ejecutar(q, clave("DELETE FROM ideas WHERE robot = ? AND id = ?"), {id, *nota}, error))
        return fallo(500, "interno");
    if (q.numRowsAffected() == 0)
        return fallo(404, "no_existe");
    return {200, QJsonObject{{clave("ok"), true}}};
}

// `antes` backdates the note: with the clock at 1000 and antes 60 it is stored as 940. False means
// the insert failed.
bool Ideas::anotar(const QString &robot, const QString &texto, const QString &tema, const QString &fuente, qint64 antes)
{
    QSqlQuery q(m_acceso.base());
    QString error;
    // A null text would be bound as NULL.
    return ejecutar(q, clave("INSERT INTO ideas(robot, texto, tema, fuente, creado) VALUES(?, ?, ?, ?, ?)"),
                    {robot, texto, tema.isNull() ? QStringLiteral("") : tema, fuente, m_acceso.ahora() - antes}, error);
}
