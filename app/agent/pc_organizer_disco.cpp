/*
 * Sorts a folder's loose files into subfolders by kind and puts them back on request. `repartir`
 * plans every move before touching a file, writes the plan to a manifest, moves the files and then
 * corrects the manifest to what really happened. `devolver` takes such a list, from memory or read
 * by `leerManifiesto`, and reverses the entries that `dentro` accepts. Paths are stored with
 * native separators and turned back with `rutaQt` before use. The manifest must be written before
 * the first move, since it is what an undo relies on after an interrupted sort.
 */
#include "agent/pc_organizer_disco.h"

#include "agent/pc_organizer_reglas.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSet>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace organizador {

namespace {

// A manifest far larger than any sort could write is not ours.
constexpr qint64 kManifiestoMaximo = qint64(32) * 1024 * 1024;

#ifdef Q_OS_WIN
constexpr Qt::CaseSensitivity kMayusculas = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kMayusculas = Qt::CaseSensitive;
#endif

QString manifiestoDe(const QString &carpeta) { return QDir(carpeta).filePath(kManifiesto); }
QString rutaQt(const QString &ruta) { return QDir::fromNativeSeparators(ruta); }
// An empty path never matches: the canonical form of a missing path is empty, and two missing
// paths must not pass for the same one.
bool misma(const QString &a, const QString &b) { return !a.isEmpty() && a.compare(b, kMayusculas) == 0; }
// Gives names that the platform treats as equal the same key, so "A.txt" and "a.txt" collide on
// Windows and stay apart elsewhere.
QString clave(const QString &ruta) { return kMayusculas == Qt::CaseInsensitive ? ruta.toLower() : ruta; }

std::optional<QByteArray> leerCrudo(const QString &ruta)
{
    const QFileInfo info(ruta);
    if (!info.isFile() || info.isSymLink() || info.size() > kManifiestoMaximo)
        return std::nullopt;
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The read is capped too, since the file may have grown after its size was checked.
    return archivo.read(kManifiestoMaximo);
}

bool escribirAtomico(const QString &ruta, const QByteArray &datos)
{
    // QSaveFile would write through a link to wherever it points.
    if (QFileInfo(ruta).isSymLink() && !QFile::remove(ruta))
        return false;
    // The data goes to a temporary file that takes the name only at `commit`. A short write
    // returns before that, and the previous manifest stays as it was.
    QSaveFile archivo(ruta);
    return archivo.open(QIODevice::WriteOnly) && archivo.write(datos) == datos.size() && archivo.commit();
}

QList<OrgMovimiento> planear(const QDir &dir, const QDateTime &ahora)
{
    // Without QDir::Hidden: files the system marks hidden (desktop.ini) are not loose files.
    const auto entradas = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    QSet<QString> reservados;
    // Names given out earlier in the plan are not on disk yet, so the disk check alone could hand
    // one name to two files.
    const auto ocupado = [&reservados](const QString &ruta) {
        return reservados.contains(clave(ruta)) || hayAlgo(ruta);
    };
    QList<OrgMovimiento> plan;
    for (const QFileInfo &archivo : entradas) {
        if (seQueda(archivo, ahora))
            continue;
        const QString monton = montonDe(archivo.fileName());
        const QString destino =
            nombreLibre(dir.filePath(monton + u'/' + archivo.fileName()), ocupado, ahora.toMSecsSinceEpoch());
        reservados.insert(clave(destino));
        plan.append(
            {QDir::toNativeSeparators(dir.filePath(archivo.fileName())), QDir::toNativeSeparators(destino), monton});
    }
    return plan;
}

// A pile must be a real folder of its own: a link there would carry files out of the folder.
bool prepararMonton(const QDir &dir, const QString &monton)
{
    const QFileInfo info(dir.filePath(monton));
    if (info.isSymLink() || info.isJunction())
        return false;
    // A plain file that already bears the pile's name fails both tests, so the files meant for
    // that pile stay where they are.
    return info.isDir() || (!info.exists() && dir.mkdir(monton));
}

// Puts back the bytes read before the sort, so that an earlier sort can still be undone after a
// failed one.
void restaurar(const QString &carpeta, const std::optional<QByteArray> &previo)
{
    if (previo)
        escribirAtomico(manifiestoDe(carpeta), *previo);
    else
        QFile::remove(manifiestoDe(carpeta));
}

// A pile is one plain path component: "Documentos" passes; "..", "a/b" and "a\b" do not, whatever
// the platform.
bool esNombre(const QString &n)
{
    return !n.isEmpty() && n != u"." && n != u".." && !n.contains(u'/') && !n.contains(u'\\');
}

// Must look at the path before it is cleaned, because cleaning folds ".." away. Whole components
// are compared, so a name like "a..b" is accepted.
bool subeNiveles(const QString &ruta) { return rutaQt(ruta).split(u'/').contains(u".."_s); }

// Decides whether a recorded move may be reversed; `base` must be canonical. With base /d and pile
// P, /d/f.jpg and /d/P/f.jpg pass, but an origin of /d/sub/f.jpg does not.
bool dentro(const QString &base, const OrgMovimiento &m)
{
    if (!esNombre(m.monton) || subeNiveles(m.origen) || subeNiveles(m.destino))
        return false;
    const QFileInfo original(QDir::cleanPath(rutaQt(m.origen)));
    const QFileInfo movido(QDir::cleanPath(rutaQt(m.destino)));
    if (!original.isAbsolute() || !movido.isAbsolute() || original.fileName().isEmpty()
        || original.fileName().startsWith(u'.') || movido.fileName().isEmpty())
        return false;
    // The parents are resolved rather than the files, because the original does not exist while
    // its file sits in the pile. Resolving also turns down a pile that has since become a link to
    // somewhere else.
    return misma(QFileInfo(original.path()).canonicalFilePath(), base)
        && misma(QFileInfo(movido.path()).canonicalFilePath(), QDir(base).filePath(m.monton));
}

void quitarSiVacia(const QString &ruta)
{
    const QFileInfo info(ruta);
    if (info.isDir() && !info.isSymLink() && !info.isJunction())
        QDir().rmdir(ruta); // refuses a folder that is not empty
}

} // namespace

bool moverSinPisar(const QString &de, const QString &a)
{
    if (hayAlgo(a))
        return false;
#ifdef Q_OS_WIN
    // Without MOVEFILE_REPLACE_EXISTING the system refuses a taken name.
    return MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(de).utf16()),
                       reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(a).utf16()), 0)
        != 0;
#else
    const QByteArray origen = QFile::encodeName(de);
    const QByteArray destino = QFile::encodeName(a);
#ifdef RENAME_NOREPLACE
    // Checks the name and renames in a single step, so nothing can take the name between the two.
    if (::renameat2(AT_FDCWD, origen.constData(), AT_FDCWD, destino.constData(), RENAME_NOREPLACE) == 0)
        return true;
    // These codes mean that the kernel or file system does not support the flag, and the next
    // method is tried. Any other error, such as a taken name, is final.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP)
        return false;
#endif
    // A hard link cannot replace a name either.
    if (::link(origen.constData(), destino.constData()) == 0) {
        // For a moment the file has both names. If the old one cannot be removed the new one is
        // dropped, so a failed move leaves the file where it was.
        if (::unlink(origen.constData()) == 0)
            return true;
        ::unlink(destino.constData());
        return false;
    }
    if (errno == EEXIST)
        return false;
    // File systems without hard links: only the check above guards the name.
    return !hayAlgo(a) && ::rename(origen.constData(), destino.constData()) == 0;
#endif
}

// There are three outcomes: absent when the folder cannot be read or no planned move worked, an
// empty list when there was nothing to move, otherwise the moves made.
std::optional<QList<OrgMovimiento>> repartir(const QString &carpeta, const QDateTime &ahora, const Mover &mover)
{
    const QFileInfo info(carpeta);
    if (!info.isDir() || !info.isReadable())
        return std::nullopt;
    const QDir dir(info.absoluteFilePath());
    const QList<OrgMovimiento> plan = planear(dir, ahora);
    if (plan.isEmpty())
        return plan;
    // Must be read before the plan overwrites it, or `restaurar` would have nothing to put back.
    const std::optional<QByteArray> previo = leerCrudo(manifiestoDe(dir.path()));
    escribirManifiesto(dir.path(), plan, ahora);
    QList<OrgMovimiento> hechos;
    // One file that cannot be moved does not stop the rest; it is just left out of `hechos`.
    for (const OrgMovimiento &m : plan) {
        if (prepararMonton(dir, m.monton) && mover(rutaQt(m.origen), rutaQt(m.destino)))
            hechos.append(m);
    }
    if (hechos.isEmpty()) {
        // Files were there and none moved: that is a failure, not a tidy folder.
        restaurar(dir.path(), previo);
        return std::nullopt;
    }
    // The plan on disk is replaced by the real moves: with 5 planned and 4 made, the manifest ends
    // up listing 4.
    if (hechos.size() != plan.size())
        escribirManifiesto(dir.path(), hechos, ahora);
    return hechos;
}

std::optional<QList<OrgMovimiento>> leerManifiesto(const QString &carpeta)
{
    const std::optional<QByteArray> crudo = leerCrudo(manifiestoDe(carpeta));
    if (!crudo)
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(*crudo, &error);
    // On a failed parse this reads from an empty object and gives an undefined value, so it can
    // come before the error check.
    const QJsonValue lista = doc.object().value(u"movimientos"_s);
    if (error.error != QJsonParseError::NoError || !doc.isObject() || !lista.isArray())
        return std::nullopt;
    QList<OrgMovimiento> r;
    const QJsonArray elementos = lista.toArray();
    for (const auto &v : elementos) {
        // A malformed entry is skipped without rejecting the others, so the result may be shorter
        // than the stored list, even empty.
        if (auto m = OrgMovimiento::desde(v))
            r.append(*m);
    }
    return r;
}

bool escribirManifiesto(const QString &carpeta, const QList<OrgMovimiento> &movimientos, const QDateTime &fecha)
{
    QJsonArray lista;
    for (const OrgMovimiento &m : movimientos)
        lista.append(m.toJson());
    // `leerManifiesto` takes only "movimientos" back; the date is just a record.
    const QJsonObject doc{{u"fecha"_s, fecha.toString(Qt::ISODate)}, {u"movimientos"_s, lista}};
    return escribirAtomico(manifiestoDe(carpeta), QJsonDocument(doc).toJson());
}

int devolver(const QString &carpeta, const QList<OrgMovimiento> &movimientos, const Mover &mover)
{
    // `dentro` compares against canonical paths, so the base is resolved once here; it comes out
    // empty when the folder is gone.
    const QString base = QFileInfo(carpeta).canonicalFilePath();
    if (base.isEmpty())
        return 0;
    int puestos = 0;
    QStringList montones;
    for (const OrgMovimiento &m : movimientos) {
        if (!dentro(base, m))
            continue;
        // Noted even if the file is not put back, so that a pile the user has emptied is removed
        // too.
        if (!montones.contains(m.monton))
            montones.append(m.monton);
        const QString de = QDir::cleanPath(rutaQt(m.destino));
        const QString a = QDir::cleanPath(rutaQt(m.origen));
        const QFileInfo movido(de);
        // A file that was deleted or replaced by a link since, or whose old name is taken again,
        // is passed over and not counted.
        if (movido.isFile() && !movido.isSymLink() && !hayAlgo(a) && mover(de, a))
            ++puestos;
    }
    // Piles can go only after all the files are out; one that still holds something is kept.
    for (const QString &monton : std::as_const(montones))
        quitarSiVacia(QDir(base).filePath(monton));
    if (QFileInfo(manifiestoDe(base)).isFile())
        QFile::remove(manifiestoDe(base));
    return puestos;
}

} // namespace organizador
