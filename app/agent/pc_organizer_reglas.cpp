/*
 * Sorts file names into kind subfolders, decides which files must stay, finds free names and
 * locates the user's own folders. montonDe and seQueda share one extension parser, so a name is
 * read the same way when it is classified and when it is held back. nombreLibre never looks at the
 * disk itself: it asks the caller's `ocupado`, for which hayAlgo is strict enough to notice broken
 * links. The time is passed in as well, so results depend on the arguments and on the files
 * examined.
 */
#include "agent/pc_organizer_reglas.h"

#include "utils/carpetas_usuario.h"

#include <QDir>
#include <QFile>

#include <array>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace organizador {

namespace {

// Checked in this order: archives and installers before the kinds of the workspace.
const std::array<std::pair<QString, QStringList>, 6> &montones()
{
    static const std::array<std::pair<QString, QStringList>, 6> tabla{{
        {u"Comprimidos"_s, {u"zip"_s, u"rar"_s, u"7z"_s, u"tar"_s, u"gz"_s, u"bz2"_s, u"xz"_s}},
        {u"Instaladores"_s, {u"dmg"_s, u"pkg"_s, u"exe"_s, u"msi"_s, u"deb"_s, u"rpm"_s, u"apk"_s, u"appimage"_s}},
        {u"Imágenes"_s, {u"png"_s, u"jpg"_s, u"jpeg"_s, u"gif"_s, u"heic"_s, u"webp"_s, u"svg"_s, u"tiff"_s, u"bmp"_s}},
        {u"Video"_s, {u"mp4"_s, u"mov"_s, u"avi"_s, u"mkv"_s, u"m4v"_s}},
        {u"Audio"_s, {u"mp3"_s, u"wav"_s, u"m4a"_s, u"aac"_s, u"flac"_s, u"ogg"_s}},
        {u"Documentos"_s,
         {u"doc"_s, u"docx"_s, u"rtf"_s, u"pages"_s, u"odt"_s, u"xls"_s, u"xlsx"_s, u"csv"_s, u"numbers"_s, u"ods"_s,
          u"ppt"_s, u"pptx"_s, u"key"_s, u"odp"_s, u"pdf"_s, u"md"_s, u"txt"_s, u"markdown"_s}},
    }};
    return tabla;
}

// The text after the last dot, without the dot. A leading dot does not count, so ".perfil" has no
// extension; "a.tar.gz" gives "gz" and "Foto.JPG" gives "jpg".
QString extension(const QString &nombre)
{
    const auto punto = nombre.lastIndexOf(u'.');
    return punto > 0 ? nombre.mid(punto + 1).toLower() : QString();
}

} // namespace

QString montonDe(const QString &nombreArchivo)
{
    const QString ext = extension(nombreArchivo);
    if (!ext.isEmpty()) {
        for (const auto &[monton, extensiones] : montones())
            if (extensiones.contains(ext))
                return monton;
    }
    // Reached by names without an extension and by extensions in none of the lists.
    return u"Otros"_s;
}

bool seQueda(const QFileInfo &archivo, const QDateTime &ahora)
{
    static const QStringList enCurso{u"crdownload"_s, u"part"_s, u"download"_s, u"tmp"_s, u"partial"_s};
    if (!archivo.isFile() || archivo.isSymLink() || archivo.fileName().startsWith(u'.'))
        return true;
    if (enCurso.contains(extension(archivo.fileName())))
        return true;
    // A modification time in the future gives a negative age, which is also below the limit, so
    // that file stays too.
    const qint64 edad = ahora.toMSecsSinceEpoch() - archivo.lastModified().toMSecsSinceEpoch();
    return edad < 60'000;
}

QString formaPlana(const QString &nombre)
{
    // The two strings are read in parallel: the letter at position i of `con` becomes the one at
    // position i of `sin`, so both must keep the same length and order. Upper-case accents need no
    // entry because the name is lowered first: " Imágenes" becomes "imagenes".
    static const QString con = u"áéíóúàèìòùäëïöüâêîôûñç"_s;
    static const QString sin = u"aeiouaeiouaeiouaeiounc"_s;
    QString r = nombre.toLower();
    for (QChar &c : r) {
        if (const auto i = con.indexOf(c); i >= 0)
            c = sin.at(i);
    }
    return r.trimmed();
}

QString nombreLibre(const QString &deseado, const std::function<bool(const QString &)> &ocupado, qint64 msAhora)
{
    if (!ocupado(deseado))
        return deseado;
    // The number goes before the extension: with "foto.png" taken, "foto 2.png" is tried, then
    // "foto 3.png". A name whose only dot comes first is kept whole, so ".perfil" becomes ".perfil
    // 2".
    const QFileInfo info(deseado);
    const QString nombre = info.fileName();
    const auto punto = nombre.lastIndexOf(u'.');
    const QString base = punto > 0 ? nombre.left(punto) : nombre;
    const QString ext = punto > 0 ? nombre.mid(punto) : QString();
    const QDir carpeta = info.dir();
    for (int n = 2; n <= 199; ++n) {
        QString candidato = carpeta.filePath(base + u' ' + QString::number(n) + ext);
        if (!ocupado(candidato))
            return candidato;
    }
    // Two files of one sort may share a millisecond: step on until the name is free.
    QString candidato;
    for (qint64 ms = msAhora; ms < msAhora + 100'000; ++ms) {
        candidato = carpeta.filePath(base + u' ' + QString::number(ms) + ext);
        if (!ocupado(candidato))
            break;
    }
    return candidato;
}

bool hayAlgo(const QString &ruta)
{
    const QFileInfo info(ruta);
    // exists() follows links and is false for one whose target is gone; isSymLink() catches that
    // case.
    return info.exists() || info.isSymLink();
}

QString carpetaPersonalDelEntorno()
{
    if (QString home = qEnvironmentVariable("HOME"); !home.isEmpty())
        return home;
    return qEnvironmentVariable("USERPROFILE");
}

CarpetasConocidas carpetasConocidasDesde(const QString &home, const QString &userDirs)
{
    const QDir h(home);
    const QHash<QString, QString> xdg = carpetas_usuario::leer(home, userDirs);
    // A folder "not in use" falls back to the English name, never to the home folder.
    const auto carpeta = [&](const QString &clave, const QString &ingles) {
        // A missing key and an empty value both read as empty here, so both end at the English
        // name under `home`.
        const QString r = xdg.value(clave);
        return r.isEmpty() ? h.filePath(ingles) : r;
    };
    return {carpeta(u"XDG_DOWNLOAD_DIR"_s, u"Downloads"_s), carpeta(u"XDG_DESKTOP_DIR"_s, u"Desktop"_s),
            carpeta(u"XDG_DOCUMENTS_DIR"_s, u"Documents"_s)};
}

CarpetasConocidas carpetasConocidas(const QString &home)
{
#ifdef Q_OS_WIN
    return carpetasConocidasDesde(home, {});
#else
    return carpetasConocidasDesde(home, carpetas_usuario::texto(home));
#endif
}

} // namespace organizador
