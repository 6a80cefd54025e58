/*
 * Adds folders to GTK's bookmarks file, one line each: a file URI, optionally followed by a space
 * and a label. agregar reads the file, lets contiene look for the folder and appends what linea
 * builds.
 */
#include "marcadores.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace marcadores {

namespace {

// Gives both sides of a comparison one form: "/home/a/" and "/home/a/b/.." both become "/home/a".
// Without the trailing slash, fileName in linea also finds a name.
QString limpia(const QString &carpeta) { return QDir::cleanPath(QFileInfo(carpeta).absoluteFilePath()); }

} // namespace

QString archivo()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + u"/gtk-3.0/bookmarks"_s;
}

QString linea(const QString &carpeta)
{
    const QString ruta = limpia(carpeta);
    QString nombre = QFileInfo(ruta).fileName();
    // A line break inside a folder's name would split its entry in two, so such characters become
    // spaces in the label; the URI keeps them encoded.
    for (QChar &c : nombre) {
        if (c.category() == QChar::Other_Control || c == u'\u2028' || c == u'\u2029')
            c = u' ';
    }
    const QString uri = QString::fromUtf8(QUrl::fromLocalFile(ruta).toEncoded());
    // The root folder "/" has no name, so its line is the URI alone.
    return nombre.trimmed().isEmpty() ? uri : uri + u' ' + nombre;
}

bool contiene(const QString &contenido, const QString &carpeta)
{
    const QString ruta = limpia(carpeta);
    const QStringList lineas = contenido.split(u'\n');
    for (const QString &l : lineas) {
        // The URI ends at the first space, since spaces within it are written as %20; the label
        // plays no part in the comparison.
        const QString uri = l.section(u' ', 0, 0).trimmed();
        const QUrl url(uri, QUrl::StrictMode);
        if (url.isValid() && url.isLocalFile() && QDir::cleanPath(url.toLocalFile()) == ruta)
            return true;
    }
    return false;
}

bool agregar(const QString &archivo, const QString &carpeta)
{
    if (carpeta.isEmpty() || !QFileInfo::exists(carpeta))
        return false;
    QFile f(archivo);
    QByteArray contenido;
    if (f.exists()) {
        // A file that exists but cannot be read is a failure; taking it as empty could add a
        // duplicate.
        if (!f.open(QIODevice::ReadOnly))
            return false;
        contenido = f.readAll();
        f.close();
    }
    if (contiene(QString::fromUtf8(contenido), carpeta))
        return true;
    if (!QDir().mkpath(QFileInfo(archivo).absolutePath()) || !f.open(QIODevice::Append))
        return false;
    // Appending keeps whatever the file manager wrote, with its permissions and links.
    QByteArray nueva = linea(carpeta).toUtf8() + '\n';
    // If the last line lacks its line break, the new entry would otherwise be glued to that line's
    // label.
    if (!contenido.isEmpty() && !contenido.endsWith('\n'))
        nueva.prepend('\n');
    // Writes are buffered, so an error such as a full disk may show only at the flush.
    return f.write(nueva) == nueva.size() && f.flush();
}

} // namespace marcadores
