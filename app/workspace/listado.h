#pragma once

#include "workspace/ws_file.h"

#include <QList>
#include <QString>

// The bounded walk behind the workspace listing, alone in its file so that it depends
// on nothing but Qt Core.
namespace ws_listado {

// A listing stops at this many folder levels and about this many entries.
inline constexpr int kProfundidadMax = 4;
inline constexpr int kMaxEntradas = 2000;

// Every entry under `raiz` down to `profundidadMax` folder levels, newest first. Dot
// files, Finder's "Icon\r" and, on Windows, hidden and system entries are left out;
// links are never followed and broken ones are skipped. A link whose target (every link
// of a chain resolved) lies inside the root is listed with its target's kind, size and
// date; one leading out is listed as such (`enlaceFuera`), as a plain entry of size 0.
// The bound is checked on entering a folder, so a listing may end a little over
// `maxEntradas`.
[[nodiscard]] QList<WsFile> listar(const QString &raiz, int profundidadMax, int maxEntradas);

// Windows file attributes the listing reads.
inline constexpr quint32 kAtributoOculto = 0x2; // FILE_ATTRIBUTE_HIDDEN
inline constexpr quint32 kAtributoSistema = 0x4; // FILE_ATTRIBUTE_SYSTEM

// Whether an entry stays out of the listing: a dot name, Finder's "Icon" files, and on
// Windows anything marked hidden or system (the desktop.ini a folder icon writes), as
// the Explorer and the organizer leave them out.
[[nodiscard]] bool seOculta(const QString &nombre, quint32 atributos, bool windows);

} // namespace ws_listado
