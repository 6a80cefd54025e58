#pragma once

#include <QStringList>

#include <qcorotask.h>

// The file dialog of "pickFiles": local files only, empty when cancelled. Not modal: it
// is shown and its answer awaited, so the program goes on running meanwhile.
namespace elegir_archivos {

[[nodiscard]] QCoro::Task<QStringList> elegir(bool multiple);

} // namespace elegir_archivos
