/*
 * Keeps the songs waiting to be played on a PC as rows of one table, oldest id first. pide checks
 * the JSON it gets and appends a row for the robot. pendiente lets admitir accept the caller and
 * fill in the robot, then answers with that robot's oldest row and deletes it, so each call takes
 * at most one request off the queue.
 */
#include "musica_pedidos.h"

#include "almacen/consulta.h"

#include <QUrl>

namespace {

QString clave(const char *k) { return QString::fromLatin1(k); }

// Gives three outcomes: "" for a missing or null value, nullopt for a value that is not a string
// or is over 500 characters once trimmed, and otherwise the trimmed text. So "  Vals " gives
// "Vals", while the number 42 gives nullopt.
std::optional<QString> texto(const QJsonValue &v)
{
    if (v.isUndefined() || v.isNull())
        return QStringLiteral("");
    if (!v.isString() || v.toString().trimmed().size() > MusicaPedidos::kMaxCampo)
        return std::nullopt;
    // Appending "" turns a null QString into an empty one; a null one would be bound as NULL,
    // which the NOT NULL columns refuse.
    return v.toString().trimmed() + QStringLiteral("");
}

} // namespace

MusicaPedidos::MusicaPedidos(AccesoRobot &acceso) : m_acceso(acceso)
{
    QSqlQuery q(m_acceso.base());
    q.exec(clave("CREATE TABLE IF NOT EXISTS musica_pedidos ("
                 " id INTEGER PRIMARY KEY AUTOINCREMENT, robot TEXT NOT NULL REFERENCES robots(id),"
                 " titulo TEXT NOT NULL, q TEXT NOT NULL, url TEXT NOT NULL, creado INTEGER NOT NULL)"));
}

Respuesta MusicaPedidos::pendiente(const QString &device, const Cabeceras &cabeceras)
{
    QString robot;
    if (auto r = m_acceso.admitir(device, cabeceras, robot))
        return *r;
    QSqlQuery q(m_acceso.base());
    QString error;
    if (!ejecutar(q, clave("SELECT id, titulo, q, url FROM musica_pedidos WHERE robot = ? ORDER BY id LIMIT 1"),
                  {robot}, error))
        return fallo(500, "interno");
    if (!q.next())
        return {200, QJsonObject{{clave("hay"), false}}};
    QJsonObject o{{clave("hay"), true}, {clave("url"), q.value(3).toString()}};
    if (!q.value(1).toString().isEmpty())
        o.insert(clave("titulo"), q.value(1).toString());
    if (!q.value(2).toString().isEmpty())
        o.insert(clave("q"), q.value(2).toString());
    // The answer is built before the row goes, and a failed delete answers 500 instead of the
    // song, so a request still in the table has not been handed out.
    const qint64 id = q.value(0).toLongLong();
    QSqlQuery borrar(m_acceso.base());
    if (!ejecutar(borrar, clave("DELETE FROM musica_pedidos WHERE id = ?"), {id}, error))
        return fallo(500, "interno");
    return {200, o};
}

Respuesta MusicaPedidos::pide(const QString &robot, const QJsonObject &args)
{
    const auto titulo = texto(args.value(clave("titulo")));
    const auto busqueda = texto(args.value(clave("q")));
    const auto url = texto(args.value(clave("url")));
    // Either text is enough alone, but one of the wrong type or length fails the request even when
    // the other is good.
    if (!titulo || !busqueda || (titulo->isEmpty() && busqueda->isEmpty()))
        return fallo(400, "titulo");
    // A missing or rejected url becomes empty text here, which QUrl holds as invalid, so both
    // cases end in the same "url" error.
    const QUrl u(url.value_or(QString()), QUrl::StrictMode);
    if (!url || !u.isValid() || (u.scheme() != QLatin1String("https") && u.scheme() != QLatin1String("http"))
        || u.host().isEmpty())
        return fallo(400, "url");
    QSqlQuery q(m_acceso.base());
    QString error;
    if (!ejecutar(q, clave("INSERT INTO musica_pedidos(robot, titulo, q, url, creado) VALUES(?, ?, ?, ?, ?)"),
                  {robot, *titulo, *busqueda, *url, m_acceso.ahora()}, error))
        return fallo(500, "interno");
    return {200, QJsonObject{{clave("ok"), true}}};
}
