#pragma once

#include <QString>
#include <QStringList>

// The query to the Windows Search index, built as plain text so that its quoting can be
// checked on any machine. The user's text only ever stands inside literals: a doubled
// SQL literal, itself inside a single-quoted PowerShell literal (`powershell::literal`).
namespace ws_indice {

// 'texto' with every single quote doubled, as SQL reads it.
[[nodiscard]] QString literalSql(const QString &texto);

// SELECT System.ItemPathDisplay ... LIKE '%texto%' [directories only] in the root's scope.
[[nodiscard]] QString consulta(const QString &raiz, const QString &texto, bool soloCarpetas);
// The one-line script that runs the query and writes one path per line in UTF-8.
[[nodiscard]] QString script(const QString &raiz, const QString &texto, bool soloCarpetas);
// "-NoProfile", "-Command", script: what "powershell" is started with.
[[nodiscard]] QStringList argumentos(const QString &raiz, const QString &texto, bool soloCarpetas);

// The most rows one query returns.
inline constexpr int kFilas = 200;

} // namespace ws_indice
