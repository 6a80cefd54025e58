/*
 * Turns a command's result into the JSON answer for it, carrying the command's id so that the two
 * can be matched.
 */
#include "link/pc_resultado.h"

#include <QJsonArray>

QJsonObject PcResultado::respuesta(const QString &id) const
{
    QJsonObject r{{QStringLiteral("id"), id}, {QStringLiteral("ok"), ok}};
    if (!voz.isEmpty())
        r.insert(QStringLiteral("voz"), voz);
    if (!clips.isEmpty())
        r.insert(QStringLiteral("clips"), QJsonArray::fromStringList(clips));
    if (!error.isEmpty())
        r.insert(QStringLiteral("error"), error);
    return r;
}
