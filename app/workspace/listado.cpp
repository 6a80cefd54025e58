#include "workspace/listado.h"

#include "workspace/rutas.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <QFile>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#else
#include <QDirIterator>
#endif

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace ws_listado {

bool seOculta(const QString &nombre, quint32 atributos, bool windows)
{
    if (nombre.startsWith(u'.') || nombre == u"Icon" || nombre == u"Icon\r")
        return true;
    return windows && (atributos & (kAtributoOculto | kAtributoSistema)) != 0;
}

namespace {

#ifdef Q_OS_WIN
constexpr bool kWindows = true;
#else
constexpr bool kWindows = false;
#endif

struct Limites
{
    int profundidadMax;
    int maxEntradas;
    // The root with its own links resolved, against which link targets are judged.
    QString raizReal;
};

// Where a link leads with every link of the chain resolved; false when that is outside
// the root or nowhere.
bool llevaDentro(const QString &enlace, const Limites &lim)
{
    const QString real = QFileInfo(enlace).canonicalFilePath();
    return !real.isEmpty() && ws_rutas::dentroDe(lim.raizReal, QDir::fromNativeSeparators(real), kWindows);
}

#ifdef Q_OS_UNIX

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
        const QString nombreTexto = QFile::decodeName(nombre);
        if (seOculta(nombreTexto, 0, false))
            continue;
        struct stat st
        {};
        if (fstatat(fd, nombre, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        const bool enlace = S_ISLNK(st.st_mode);
        QString ruta = carpeta + u'/' + nombreTexto;
        bool fuera = false;
        if (enlace) {
            struct stat destino
            {};
            // A broken link is skipped; one that leads out keeps its own date and shows nothing of its target.
            if (fstatat(fd, nombre, &destino, 0) != 0)
                continue;
            fuera = !llevaDentro(ruta, lim);
            if (!fuera)
                st = destino;
        }
        const bool esCarpeta = !fuera && S_ISDIR(st.st_mode);
        const qint64 ms = qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000;
        lista.append(WsFile{ruta, esCarpeta, esCarpeta || fuera ? 0 : qint64(st.st_size),
                            QDateTime::fromMSecsSinceEpoch(ms), true, fuera});
        if (esCarpeta && !enlace)
            recorrer(ruta, profundidad + 1, lim, lista);
    }
    closedir(dir);
}

#else

quint32 atributosDe(const QFileInfo &info)
{
#ifdef Q_OS_WIN
    const DWORD a =
        GetFileAttributesW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(info.filePath()).utf16()));
    return a == INVALID_FILE_ATTRIBUTES ? 0 : quint32(a);
#else
    return info.isHidden() ? kAtributoOculto : 0;
#endif
}

void recorrer(const QString &carpeta, int profundidad, const Limites &lim, QList<WsFile> &lista)
{
    if (profundidad > lim.profundidadMax || lista.size() > lim.maxEntradas)
        return;
    QDirIterator it(carpeta, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (seOculta(info.fileName(), atributosDe(info), kWindows))
            continue;
        const bool enlace = info.isSymLink();
        if (enlace && !info.exists())
            continue;
        const bool fuera = enlace && !llevaDentro(info.filePath(), lim);
        const bool esCarpeta = !fuera && info.isDir();
        lista.append(
            WsFile{info.filePath(), esCarpeta, esCarpeta || fuera ? 0 : info.size(), info.lastModified(), true, fuera});
        if (esCarpeta && !enlace)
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
    const QString real = QFileInfo(raiz).canonicalFilePath();
    recorrer(raiz, 0, Limites{profundidadMax, maxEntradas, QDir::fromNativeSeparators(real)}, lista);
    ordenarRecientesPrimero(lista);
    return lista;
}

} // namespace ws_listado
