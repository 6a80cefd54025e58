#pragma once

#include <QString>

// Spoken names are compared in a plain form: trimmed, lower case, Spanish accents and
// "ñ" folded, spaces and punctuation kept.
[[nodiscard]] QString formaPlana(const QString &texto);

// The text before the last "." unless that dot is the first character.
[[nodiscard]] QString nombreSinExtension(const QString &nombre);
