#pragma once

#include "agent/org_movimiento.h"

#include <QDateTime>
#include <QList>

#include <functional>
#include <optional>

// The organizer's file work. The one rule everything here keeps: no file is ever lost,
// neither by a sort, nor by a crash during one, nor by an undo.
namespace organizador {

// Renames a file and refuses, atomically where the system allows it, to replace anything
// at `a`; never falls back to copying.
using Mover = std::function<bool(const QString &de, const QString &a)>;
[[nodiscard]] bool moverSinPisar(const QString &de, const QString &a);

// Moves the loose files of `carpeta` into kind subfolders. The manifest is written with
// every planned move before the first one, so that an undo after a crash still finds
// each file that did move, and rewritten with the moves done at the end. None when the
// folder cannot be listed or when there were files to move and none moved.
[[nodiscard]] std::optional<QList<OrgMovimiento>> repartir(const QString &carpeta, const QDateTime &ahora,
                                                           const Mover &mover);

// The moves of the manifest in `carpeta`; empty when there is no manifest or it is not
// the organizer's JSON, in which case nothing may be touched.
[[nodiscard]] std::optional<QList<OrgMovimiento>> leerManifiesto(const QString &carpeta);

// Written atomically; a link in the manifest's place is replaced, never written through.
bool escribirManifiesto(const QString &carpeta, const QList<OrgMovimiento> &movimientos, const QDateTime &fecha);

// Puts moved files back and tidies up. Only moves that stay inside `carpeta` (the
// original at its top, the moved file in one of its own kind subfolders, no "..", no
// link out) are followed, and a taken original place keeps the moved file where it is.
// The number of files put back.
[[nodiscard]] int devolver(const QString &carpeta, const QList<OrgMovimiento> &movimientos, const Mover &mover);

} // namespace organizador
