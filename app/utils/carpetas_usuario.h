#pragma once

#include <QHash>
#include <QString>

// The user's folders as the freedesktop "user-dirs.dirs" file names them.
namespace carpetas_usuario {

// Key ("XDG_DOWNLOAD_DIR", ...) → absolute, clean folder. "$HOME" is expanded; values that
// are not absolute are left out, and a folder equal to the home folder itself, which the
// file uses for "not in use", maps to an empty text.
[[nodiscard]] QHash<QString, QString> leer(const QString &home, const QString &texto);

// The file's text from $XDG_CONFIG_HOME (else ~/.config), or empty.
[[nodiscard]] QString texto(const QString &home);

} // namespace carpetas_usuario
