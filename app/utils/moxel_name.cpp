/*
 * Builds the on-screen name from the id's last four characters, or from all of a shorter id.
 */
#include "moxel_name.h"

QString moxelIdCorto(const QString &id)
{
    const QString corto = id.size() > 4 ? id.right(4) : id;
    return QStringLiteral("Moxel-") + corto.toUpper();
}
