#pragma once

#include "workspace/ws_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

// Small file helpers the workspace tests share.
namespace archivos_prueba {

// Writes `contenido` to `ruta` (its folders made first), dated `cuando` when it is valid.
inline void escribirArchivo(const QString &ruta, const QByteArray &contenido = "x",
                            const QDateTime &cuando = QDateTime())
{
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(contenido);
    f.flush(); // a later flush would set the time again
    if (cuando.isValid())
        QVERIFY(f.setFileTime(cuando, QFileDevice::FileModificationTime));
}

// The file's bytes, or "<ausente>".
inline QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

inline QStringList nombres(const QList<WsFile> &lista)
{
    QStringList r;
    for (const WsFile &f : lista)
        r << f.name();
    return r;
}

} // namespace archivos_prueba
