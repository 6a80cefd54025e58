/*
 * Prepares the folder's custom icon: guardar stores the picture at a lasting path, and comando
 * builds the gio call that points the folder at such a file, without running it.
 */
#include "icono_carpeta.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

using namespace Qt::Literals::StringLiterals;

namespace icono_carpeta {

namespace {

QString uri(const QString &ruta)
{
    return QString::fromUtf8(QUrl::fromLocalFile(QFileInfo(ruta).absoluteFilePath()).toEncoded());
}

} // namespace

std::optional<Comando> comando(const QString &carpeta, const QString &icono, const comandos_linux::EntornoLinux &e)
{
    if (carpeta.isEmpty() || icono.isEmpty() || !QFileInfo(carpeta).isDir())
        return std::nullopt;
    const QString gio = e.programa(u"gio"_s);
    if (gio.isEmpty())
        return std::nullopt;
    return Comando{gio, {u"set"_s, uri(carpeta), u"metadata::custom-icon"_s, uri(icono)}};
}

QString guardar(const QByteArray &png)
{
    const QString ruta =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Moxel/icono-carpeta.png"_s;
    // The signature is checked before the folder is created, so bytes that are no PNG leave
    // nothing on disk.
    if (!png.startsWith("\x89PNG\r\n\x1a\n") || !QDir().mkpath(QFileInfo(ruta).absolutePath()))
        return {};
    // An identical file is left untouched, which avoids a rewrite on each call.
    QFile actual(ruta);
    if (actual.open(QIODevice::ReadOnly) && actual.readAll() == png)
        return ruta;
    // QSaveFile replaces the old picture only at commit, so a failed write keeps it and no reader
    // sees half a file.
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || f.write(png) != png.size() || !f.commit())
        return {};
    return ruta;
}

} // namespace icono_carpeta
