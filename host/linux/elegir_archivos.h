#pragma once

#include <QStringList>

// The file dialog of "pickFiles": modal, local files only. Empty when cancelled.
namespace elegir_archivos {

[[nodiscard]] QStringList elegir(bool multiple);

} // namespace elegir_archivos
