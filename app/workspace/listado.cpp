#include "workspace/listado.h"

#include <QDateTime>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cstring>
#else
#include <QDirIterator>
#endif

namespace ws_listado {

namespace {

struct Limites
{
    int profundidadMax;
    int maxEntradas;
};

#ifdef Q_OS_UNIX

bool seOculta(const char *nombre)
{
    return nombre[0] == '.' || std::strcmp(nombre, "Icon") == 0 || std::strcmp(nombre, "Icon\r") == 0;
}

// One directory read and one stat per entry, as `find -printf` does: QDirIterator and
// QFileInfo cost about twice that for the same answers.
void recorrer(const QString &carpeta, int profundidad, const Limites &lim, QList<WsFile> &lista)
{
    if (profundidad > lim.profundidadMax || lista.size() > lim.maxEntradas)
        return;
    DIR *dir = opendir(QFile::encodeName(carpeta).constData());
    if (!dir)
        return;
    const int fd = dirfd(dir);
    while (const dirent *e = readdir(dir)) {
        const char *nombre = e->d_name;
        if (seOculta(nombre))
            continue;
        struct stat st
        {};
        if (fstatat(fd, nombre, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const bool enlace = S_ISLNK(st.st_mode);
        // A link shows what it points at; a broken one is skipped.
        if (enlace && fstatat(fd, nombre, &st, 0) != 0)
            continue;
        const bool esCarpeta = S_ISDIR(st.st_mode);
        const qint64 ms = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
        QString ruta = carpeta + u'/' + QFile::decodeName(nombre);
        lista.append(
            WsFile{ruta, esCarpeta, esCarpeta ? 0 : qint64(st.st_size), QDateTime::fromMSecsSinceEpoch(ms), true});
        if (esCarpeta && !enlace)
            recorrer(ruta, profundidad + 1, lim, lista);
    }
    closedir(dir);
}

#else

bool seOculta(const QString &nombre) { return nombre.startsWith(u'.') || nombre == u"Icon" || nombre == u"Icon\r"; }

void recorrer(const QString &carpeta, int profundidad, const Limites &lim, QList<WsFile> &lista)
{
    if (profundidad > lim.profundidadMax || lista.size() > lim.maxEntradas)
        return;
    QDirIterator it(carpeta, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (seOculta(info.fileName()))
            continue;
        const bool enlace = info.isSymLink();
        if (enlace && !info.exists())
            continue;
        lista.append(WsFile{info.filePath(), info.isDir(), info.isDir() ? 0 : info.size(), info.lastModified(), true});
        if (info.isDir() && !enlace)
            recorrer(info.filePath(), profundidad + 1, lim, lista);
    }
}

#endif

} // namespace

QList<WsFile> listar(const QString &raiz, int profundidadMax, int maxEntradas)
{
    QList<WsFile> lista;
    if (raiz.isEmpty() || !QFileInfo(raiz).isDir())
        return lista;
    // Growing a list of this size step by step costs more than one allocation up front.
    lista.reserve(maxEntradas + 64);
    recorrer(raiz, 0, Limites{profundidadMax, maxEntradas}, lista);
    ordenarRecientesPrimero(lista);
    return lista;
}

} // namespace ws_listado
