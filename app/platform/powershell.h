#pragma once

#include "platform/comando.h"

#include <QString>

// How user text reaches a PowerShell script: only ever inside a single-quoted literal,
// and scripts that carry it travel Base64-encoded so that no command-line parser (Qt's,
// CreateProcess's, powershell.exe's) ever sees it.
namespace powershell {

// 'texto' with every quote character doubled. PowerShell treats the typographic
// ‘ ’ ‚ ‛ as single quotes too, so each of them would otherwise end the literal.
[[nodiscard]] QString literal(const QString &texto);

// The script as UTF-16LE bytes in Base64, the form "-EncodedCommand" reads.
[[nodiscard]] QString codificar(const QString &guion);

// "powershell" "-NoProfile" "-Command" guion: for fixed scripts without user text.
[[nodiscard]] Comando comando(const QString &guion);

// "powershell" "-NoProfile" "-NonInteractive" "-EncodedCommand" <codificar(guion)>.
[[nodiscard]] Comando codificado(const QString &guion);

} // namespace powershell

// The name the callers know it by.
[[nodiscard]] inline QString literalPs(const QString &texto) { return powershell::literal(texto); }
