#include "papelera.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace papelera {

namespace {

// Qt 6.4 does not check that it could make the home trash: without a data folder it
// moves the item into "files/" under the current working folder and reports success.
// The home trash is therefore made here first, private to the user as the trash
// rules of freedesktop.org want.
bool asegurarPapeleraPropia()
{
    const QString datos = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (datos.isEmpty() || !QDir().mkpath(datos))
        return false;
    const QString papelera = datos + u"/Trash"_s;
    if (!QFileInfo(papelera).isDir() && QDir(datos).mkdir(u"Trash"_s))
        QFile::setPermissions(papelera, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return QFileInfo(papelera).isDir();
}

} // namespace

bool mover(const QString &ruta)
{
    const QFileInfo info(ruta);
    if (ruta.isEmpty() || (!info.exists() && !info.isSymLink()))
        return false;
    return asegurarPapeleraPropia() && QFile::moveToTrash(ruta);
}

} // namespace papelera
