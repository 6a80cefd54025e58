#pragma once

#include "workspace/ws_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QtEndian>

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

// A short but real WAV of `muestras` silent samples: its content says audio, as the
// card's upload check wants.
inline QByteArray wav(int muestras)
{
    const QByteArray datos(muestras * 2, '\0');
    const auto le = [](quint32 v, int bytes) {
        QByteArray b(4, '\0');
        qToLittleEndian(v, b.data());
        return b.left(bytes);
    };
    return "RIFF" + le(36 + datos.size(), 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) + le(8000, 4) + le(16000, 4)
        + le(2, 2) + le(16, 2) + "data" + le(datos.size(), 4) + datos;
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
