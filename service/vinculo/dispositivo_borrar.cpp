/*
 * Deletes the items a linked PC picked for one robot. The request must pass admitir, which also
 * fills in the robot's id, and then the check of the id list before anything is touched. The store
 * goes first and supplies the count for the answer; the agenda follows.
 */
#include "dispositivo.h"

#include "agenda/almacen_agenda.h"
#include "almacen/almacen.h"

#include <QJsonArray>

namespace {

// A list of 1 to kMaxIds short, non-empty texts; none otherwise.
std::optional<QStringList> idsValidos(const QJsonValue &v)
{
    const QJsonArray lista = v.toArray();
    if (!v.isArray() || lista.isEmpty() || lista.size() > Dispositivo::kMaxIds)
        return std::nullopt;
    QStringList ids;
    // One bad entry rejects the whole list, so nothing is deleted for a partly valid request.
    for (const QJsonValue id : lista) {
        if (!id.isString() || id.toString().isEmpty() || id.toString().size() > Dispositivo::kMaxTexto)
            return std::nullopt;
        ids << id.toString();
    }
    return ids;
}

} // namespace

Respuesta Dispositivo::borrarElegido(const QJsonObject &cuerpo, const Cabeceras &cabeceras)
{
    QString id;
    if (auto r = admitir(cuerpo.value(QStringLiteral("device")).toString(), cabeceras, id))
        return *r;
    const auto ids = idsValidos(cuerpo.value(QStringLiteral("ids")));
    if (!ids)
        return fallo(400, "ids");
    const auto borrados = m_almacen.borrarElegidos(id, *ids);
    if (!borrados)
        return fallo(500, "interno");
    // A reminder offered for deletion is a real reminder: it goes from the agenda too.
    AlmacenAgenda agenda(m_almacen);
    // The result is dropped on purpose: the answer rests only on the count from borrarElegidos.
    for (const QString &elegido : *ids)
        (void)agenda.borrar(id, elegido);
    if (*borrados == 0)
        return {
            200,
            QJsonObject{{QStringLiteral("ok"), false}, {QStringLiteral("error"), QStringLiteral("Eso ya no está.")}}};
    return {200, QJsonObject{{QStringLiteral("ok"), true}, {QStringLiteral("borrados"), *borrados}}};
}
