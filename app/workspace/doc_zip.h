#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

namespace doc_zip {

// Part name and bytes, in the order they go into the package.
using Partes = QList<std::pair<QString, QByteArray>>;

// The zip file's bytes: every part deflated under its name, in the given order, all with
// the same fixed time stamp so that the same parts always give the same bytes. Empty when
// the zip writer fails.
[[nodiscard]] QByteArray empaquetar(const Partes &partes);

} // namespace doc_zip
