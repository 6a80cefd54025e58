#include "icono_carpeta.h"

#include <QDir>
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

QString guardar(const QImage &imagen)
{
    const QString ruta =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Moxel/icono-carpeta.png"_s;
    if (imagen.isNull() || !QDir().mkpath(QFileInfo(ruta).absolutePath()))
        return {};
    QSaveFile f(ruta);
    if (!f.open(QIODevice::WriteOnly) || !imagen.save(&f, "PNG") || !f.commit())
        return {};
    return ruta;
}

} // namespace icono_carpeta
