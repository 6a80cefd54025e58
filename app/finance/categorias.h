#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

// The fixed vocabulary of finance categories: which exist, in which order they are
// offered, and how each looks.
namespace categorias {

// Built-in expense categories, in the order they are offered.
[[nodiscard]] const QStringList &gasto();
// Built-in income categories.
[[nodiscard]] const QStringList &ingreso();
// The built-in list of `tipo` ("gasto" or "ingreso") followed by the user's own.
[[nodiscard]] QStringList ofrecidas(const QString &tipo, const QStringList &propias);

// Material icon name (rounded style); "more_horiz" for "otros" and the user's own.
[[nodiscard]] QString icono(const QString &clave);
[[nodiscard]] QColor color(const QString &clave);
// "educacion" → "Educación"; any other key with its first character in upper case.
[[nodiscard]] QString etiqueta(const QString &clave);

} // namespace categorias

[[nodiscard]] inline QString catEtiqueta(const QString &clave) { return categorias::etiqueta(clave); }
