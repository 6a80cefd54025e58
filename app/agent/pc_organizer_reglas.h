#pragma once

#include <QDateTime>
#include <QFileInfo>
#include <QString>

#include <functional>

// The organizer's rules that need no state: which pile a file goes to, which files stay,
// free names, folder names as spoken, and where the user's own folders are.
namespace organizador {

inline const QString kManifiesto = QStringLiteral(".moxel-orden.json");

// The kind subfolder for a file name, by its lower-case extension.
[[nodiscard]] QString montonDe(const QString &nombreArchivo);

// Hidden names, downloads still in progress, files touched in the last minute and
// anything that is not a plain file are left where they are.
[[nodiscard]] bool seQueda(const QFileInfo &archivo, const QDateTime &ahora);

// Lower case without accents, trimmed: how a spoken folder name is compared.
[[nodiscard]] QString formaPlana(const QString &nombre);

// `deseado` when nothing is there, else "base n.ext" for n = 2…199, else the time in
// milliseconds in place of n. `ocupado` says whether a path is taken.
[[nodiscard]] QString nombreLibre(const QString &deseado, const std::function<bool(const QString &)> &ocupado,
                                  qint64 msAhora);

// True when anything at all, even a dangling link, sits at `ruta`.
[[nodiscard]] bool hayAlgo(const QString &ruta);

// "HOME", else "USERPROFILE", else empty.
[[nodiscard]] QString carpetaPersonalDelEntorno();

// The user's Downloads, Desktop and Documents folders.
struct CarpetasConocidas
{
    QString descargas;
    QString escritorio;
    QString documentos;
};

// From the text of a freedesktop "user-dirs.dirs" file (empty: the English names). A
// folder set to the home folder itself means "not in use" and falls back to the English
// name, so that the home folder is never sorted by mistake.
[[nodiscard]] CarpetasConocidas carpetasConocidasDesde(const QString &home, const QString &userDirs);

// The platform's own: the English names on Windows, the XDG user folders elsewhere.
[[nodiscard]] CarpetasConocidas carpetasConocidas(const QString &home);

} // namespace organizador
