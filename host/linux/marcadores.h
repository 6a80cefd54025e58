#pragma once

#include <QString>

// The GTK bookmarks file: the places that GTK's file dialogs and the GNOME-family file
// managers (Files, Nemo, Caja, Thunar) show in their side pane. One line per place:
// "URI" or "URI label".
namespace marcadores {

// $XDG_CONFIG_HOME/gtk-3.0/bookmarks, else ~/.config/gtk-3.0/bookmarks. GTK 4 reads
// the same file.
[[nodiscard]] QString archivo();

// The line for `carpeta`: its file URI, percent-encoded, then its name as the label.
// Control characters in the name (a line feed would start another entry) become spaces.
[[nodiscard]] QString linea(const QString &carpeta);

// Whether `contenido` already holds a line for `carpeta`, however its URI is encoded.
[[nodiscard]] bool contiene(const QString &contenido, const QString &carpeta);

// Adds `carpeta` to `archivo` unless it is there already, creating the file and its
// folder when missing. False when `carpeta` does not exist or the file cannot be
// written.
[[nodiscard]] bool agregar(const QString &archivo, const QString &carpeta);

} // namespace marcadores
