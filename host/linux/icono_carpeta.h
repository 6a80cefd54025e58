#pragma once

#include "platform/comandos_linux.h"

#include <QByteArray>

#include <optional>

// The workspace folder's own icon in the file manager: the GVfs metadata
// "metadata::custom-icon", which Files, Nemo and Caja show instead of the folder icon.
namespace icono_carpeta {

// "gio set FOLDER-URI metadata::custom-icon ICON-URI". Both as file URIs, so that a
// name starting with "-" or holding ":" is never read as an option or another scheme.
// None when `carpeta` is not a folder, `icono` is empty, or gio is not installed.
[[nodiscard]] std::optional<Comando> comando(const QString &carpeta, const QString &icono,
                                             const comandos_linux::EntornoLinux &e);

// Writes the PNG file `png` as "Moxel/icono-carpeta.png" in the user's data folder and
// answers its path; empty when it is no PNG or cannot be written. The file manager reads
// the picture from there, so it must outlive the program's run. The bytes are copied as
// they are: encoding a picture here would load every image plug-in at start.
[[nodiscard]] QString guardar(const QByteArray &png);

} // namespace icono_carpeta
