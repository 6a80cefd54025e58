#pragma once

#include <QString>

#include <optional>

// The cities the service knows the weather of. People type them without accents or in
// any case ("bogota", "MEDELLIN"); the service keeps and answers its own spelling.
namespace ciudades {

// The known city `tecleada` names, in the service's spelling; none when unknown.
[[nodiscard]] std::optional<QString> buscar(const QString &tecleada);

// Lower case, accents and other marks removed, inner blanks collapsed.
[[nodiscard]] QString clave(const QString &texto);

} // namespace ciudades
