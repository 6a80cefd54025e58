#pragma once

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <algorithm>

// Real folders for the organizer's tests: files with a known age and content, and a
// picture of a whole tree to prove that nothing was lost or duplicated.
namespace prueba {

// Writes `ruta` (its own file name as content unless given), last modified `edad`
// seconds before `ahora`.
inline bool crear(const QString &ruta, const QDateTime &ahora, qint64 edad = 3600, QByteArray contenido = {})
{
    QDir().mkpath(QFileInfo(ruta).path());
    QFile f(ruta);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(contenido.isEmpty() ? QFileInfo(ruta).fileName().toUtf8() : contenido);
    // Flushed first: a later flush would stamp the file with the real time again.
    return f.flush() && f.setFileTime(ahora.addSecs(-edad), QFileDevice::FileModificationTime);
}

inline QByteArray leer(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<falta>");
}

// Every file under `raiz`, links not followed: relative path → content.
inline QMap<QString, QByteArray> foto(const QString &raiz)
{
    QMap<QString, QByteArray> r;
    QDirIterator it(raiz, QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString ruta = it.next();
        r.insert(QDir(raiz).relativeFilePath(ruta), leer(ruta));
    }
    return r;
}

// The contents alone, sorted: a lost or doubled file shows here wherever it went.
inline QList<QByteArray> contenidos(const QString &raiz)
{
    QList<QByteArray> r = foto(raiz).values();
    std::sort(r.begin(), r.end());
    return r;
}

// The names directly inside `carpeta`, sorted.
inline QStringList sueltos(const QString &carpeta)
{
    return QDir(carpeta).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace prueba
