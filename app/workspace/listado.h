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
// files and Finder's "Icon\r" are left out; links are listed (with their target's kind,
// size and date) but never followed, and broken ones are skipped. The bound is checked
// on entering a folder, so a listing may end a little over `maxEntradas`.
[[nodiscard]] QList<WsFile> listar(const QString &raiz, int profundidadMax, int maxEntradas);

} // namespace ws_listado
